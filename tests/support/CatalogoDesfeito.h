#pragma once
// A test over the catalogue schema that its program shares: it writes its rows in a transaction that it rolls back.
#include "DbTypes.h"
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"

#include <map>
#include <memory>
#include <string>

class CatalogoDesfeito : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }

    void SetUp() override
    {
        PgTeste::SetUp();
        conexao = conectar();
        conexao->BeginTrans();
        // The tests of a program run side by side on its one schema and may write the same keys in different
        // orders; taking turns keeps them from deadlocking on each other's uncommitted rows.
        conexao->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
    }

    void TearDown() override
    {
        if (conexao)
            conexao->RollbackTrans();
        PgTeste::TearDown();
    }

    // The first value of the statement's first row, "<null>" for none.
    std::string um(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() && !r.nulo(0, 0) ? r.valor(0, 0) : "<null>";
    }

    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }

    std::unique_ptr<TADOConnection> conexao;
};
