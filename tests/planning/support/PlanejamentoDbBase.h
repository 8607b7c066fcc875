#pragma once
// The planning models' database tests: the catalogue of the portal, the portal context of a manager's session with a
// stopped clock, and the session's isolated connection in a transaction that the test rolls back, as the planning
// pages work in a request.
#include "../../data/support/PoolTeste.h"
#include "DataSet.h"
#include "LinhaTeste.h"
#include "uCompetenciaPonto.h"
#include "uEstruturaRH.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PlanejamentoDbBase : public PoolTeste
{
protected:
    static void SetUpTestSuite() { anterior() = std::exchange(dbStruct, std::make_unique<TEstruturaRH>()); }
    static void TearDownTestSuite() { dbStruct = std::move(anterior()); }

    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        contexto.relogio = [] { return EncodeDateTime(2024, 3, 15, 10, 30, 0); };
        contexto.criarPonto = [] { return std::make_unique<TCompetenciaPonto>(true); };
        ContextoTeste::entrar("sessao-gestor");
        isolada = pool->obter(true);
        c = isolada.get();
        c->BeginTrans();
        // The readers of a shared schema take turns, as they write the same rows.
        c->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
    }
    void TearDown() override
    {
        if (c)
        {
            c->RollbackTrans();
            TADOConnection* conexao = c;
            isolada = {};
            pool->liberar(conexao, true);
        }
        PoolTeste::TearDown();
    }
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*c, esquema, tabela, valores);
    }
    std::string um(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    // The roster rows as "person|grouping|value of each day key".
    static std::string linhas(TDataSet& ds, const std::vector<std::string>& chaves, const std::string& prefixo = "")
    {
        std::string r;
        for (ds.First(); !ds.Eof(); ds.Next())
        {
            r += (r.empty() ? "" : "\n") + ds.FieldByName("idPessoa").AsString() + "|" +
                 ds.FieldByName("AGRUPAMENTO").AsString();
            for (const std::string& k : chaves)
                r += "|" + ds.FieldByName(prefixo + k).AsString();
        }
        return r;
    }

    TConexaoLease isolada;
    TADOConnection* c = nullptr;

private:
    static std::unique_ptr<TEstruturaAbstract>& anterior()
    {
        static std::unique_ptr<TEstruturaAbstract> guardado;
        return guardado;
    }
};
