#pragma once
#include "CatalogoTeste.h"
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"

#include <map>
#include <memory>
#include <string>

// Payroll rows on the shared catalogue schema, written in a transaction that is rolled back.
class ReciboCatalogoDb : public PgTeste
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
    std::string valor(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    int contar(const std::string& sql) { return std::stoi(valor("select count(*) from (" + sql + ") x")); }

    void competencia(int id, int ano, int mes)
    {
        inserir("competencias",
                {{"id", std::to_string(id)}, {"ano", std::to_string(ano)}, {"mes", std::to_string(mes)}});
    }
    // A process of the competence; `extras` are SQL literals by column.
    void processo(int id, int idCompetencia, const std::string& codigo, std::map<std::string, std::string> extras = {})
    {
        extras.emplace("id", std::to_string(id));
        extras.emplace("idcompetencia", std::to_string(idCompetencia));
        extras.emplace("processo", q(codigo));
        extras.emplace("idgrupopagamento", "1");
        inserir("fp_processos", extras);
    }

    std::unique_ptr<TADOConnection> c;
};
