// Nearly every read of the portal assembles its statement through the query builder; a page runs dozens of them,
// so a five-join statement with twenty conditions must stay far below 20 µs.
#include "QueryBuilder.h"
#include "uEstruturaAbstract.h"

#include <benchmark/benchmark.h>

namespace
{
// Replaces whatever dbStruct held, so a repeated call starts from an empty catalogue instead of
// adding the tables twice.
void montarCatalogo()
{
    dbStruct = std::make_unique<TEstruturaAbstract>();
    TDatabase& db = *dbStruct->fEstrutura;
    db.addModulo("RH");
    for (const char* nome : {"pessoas", "cargos", "departamentos", "hierarquias", "fp_processos", "competencias"})
    {
        auto tabela = std::make_unique<TTabela>(nome, nome);
        tabela->enableLog(false);
        tabela->addCampo(std::make_unique<TCampo>("id", "Código", tcAutoInt));
        // Every table gets the same columns, so each one the joins name exists, such as
        // idHierarquia on departamentos.
        for (const char* coluna : {"idPessoa", "idCargo", "idDepartamento", "idHierarquia", "idCompetencia", "nome",
                                   "dataAdmissao", "situacao"})
            tabela->addCampo(std::make_unique<TCampo>(coluna, coluna, tcVarchar, 60));
        db.addTabela(std::move(tabela));
    }
}

void BM_QueryBuilderCincoJoinsVinteCondicoes(benchmark::State& state)
{
    // Runs before the loop, which keeps the catalogue's cost out of the timing.
    montarCatalogo();
    for (auto _ : state)
    {
        // A new builder per iteration stops joins and conditions from piling up across iterations,
        // and its construction is timed too.
        TQueryBuilder builder("pessoas", "p", true);
        builder.setFields("p.id, p.Nome, c.nome cargo, d.nome departamento, h.nome hierarquia, year(p.dataAdmissao)");
        builder.addLeftJoin("cargos", "c", "c.id = p.idCargo");
        builder.addLeftJoin("departamentos", "d", "d.id = p.idDepartamento");
        // Joins through d, so it must follow the departamentos join; co depends on pr in the same
        // way.
        builder.addLeftJoin("hierarquias", "h", "h.id = d.idHierarquia");
        builder.addLeftJoin("fp_processos", "pr", "pr.idPessoa = p.id");
        builder.addLeftJoin("competencias", "co", "co.id = pr.idCompetencia");
        builder.addWhere("p.situacao = :situacao");
        // i runs from 1 to 19, which with the situacao condition makes twenty.
        for (int i = 1; i < 20; ++i)
            builder.addWhere("and p.idCargo <> " + std::to_string(i));
        builder.setOrderBy("p.Nome, c.nome");
        builder.setLimit(100);
        benchmark::DoNotOptimize(builder.getInstruction());
    }
    // Frees the catalogue so benchmarks that run later don't inherit it.
    dbStruct.reset();
}
BENCHMARK(BM_QueryBuilderCincoJoinsVinteCondicoes);
} // namespace
