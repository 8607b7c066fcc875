#pragma once
// Time-clock database tests on the shared catalogue schema: each test works in a transaction that it rolls back,
// with the whole catalogue in the process for the query builder.
#include "EsquemaLido.h"
#include "LinhaTeste.h"
#include "PgTeste.h"
#include "uEstruturaRH.h"
#include "uPontoProgramado.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

// The texts of a run's error or warning lines after the person's header line.
inline std::vector<std::string> textosCritica(const TLinhasCritica& linhas)
{
    std::vector<std::string> textos;
    for (size_t i = 1; i < linhas.size(); ++i)
        textos.push_back(linhas[i].texto);
    return textos;
}

class PontoLidoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Catalogo); }
    static void SetUpTestSuite() { anterior() = std::exchange(dbStruct, std::make_unique<TEstruturaRH>()); }
    static void TearDownTestSuite() { dbStruct = std::move(anterior()); }

    void SetUp() override
    {
        PgTeste::SetUp();
        if (HasFatalFailure())
            return;
        c = conectar();
        c->BeginTrans();
        // The tests of this program run side by side on one schema and write the same keys in different orders;
        // taking turns keeps them from deadlocking on each other's uncommitted rows.
        c->Execute("select pg_advisory_xact_lock(hashtext(current_schema()))");
    }
    void TearDown() override
    {
        if (c)
            c->RollbackTrans();
        PgTeste::TearDown();
    }
    // Only the given values and fillers for mandatory columns; keys are not checked while the row is written, but
    // they are when the test's transaction later updates it.
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*c, esquema, tabela, valores);
    }
    // Period 10 of punch group 1 in clock competence 1: March 2024, open and unlocked.
    void periodoMarco2024()
    {
        inserir("pt_periodos", {{"id", "10"},
                                {"idgrupobatimento", "1"},
                                {"idcompetencia", "1"},
                                {"datainicio", "'2024-03-01'"},
                                {"datafim", "'2024-03-31'"},
                                {"fechado", "'0'"},
                                {"bloqueado", "'0'"}});
    }
    std::string um(const std::string& sql) { return c->executar(sql).valor(0, 0); }
    // Period 900001 of punch group 1, March 2024, open and unlocked, with person 1 in it.
    void periodoDeMarco()
    {
        inserir("pt_periodos", {{"id", "900001"},
                                {"datainicio", "'2024-03-01'"},
                                {"datafim", "'2024-03-31'"},
                                {"fechado", "'0'"},
                                {"bloqueado", "'0'"},
                                {"idcompetencia", "5"},
                                {"idgrupobatimento", "1"}});
        inserir("pt_periodos_pessoas",
                {{"id", "900001"}, {"idperiodo", "900001"}, {"idpessoa", "1"}, {"bloqueado", "'0'"}});
    }

    std::unique_ptr<TADOConnection> c;

private:
    static std::unique_ptr<TEstruturaAbstract>& anterior()
    {
        static std::unique_ptr<TEstruturaAbstract> guardado;
        return guardado;
    }
};
