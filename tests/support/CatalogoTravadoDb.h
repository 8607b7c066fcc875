#pragma once
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"

#include <map>
#include <memory>
#include <string>

// Rows on the shared catalogue schema, with the catalogue's test rows installed for the suite, written in a
// transaction that is rolled back and that holds the schema's lock, so the suites sharing it take turns.
class CatalogoTravadoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }

    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        c = conectar();
        c->BeginTrans();
        c->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
    }
    void TearDown() override
    {
        if (c)
            c->RollbackTrans();
        PgTeste::TearDown();
    }
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*c, esquema, tabela, valores);
    }

    std::unique_ptr<TADOConnection> c;
};
