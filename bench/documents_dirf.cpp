// One employee's income statement on the demo company (the DIRF run for her registration and year, then the
// statement values) beside the same statements run alone on a plain libpq connection, their rows fetched and nothing
// else done. Ours: the run and the values through the data layer, which prepares a text on its third run on the
// session and sends the reads it opens together in one round trip. Raw: the statements the data layer's connection
// ran, recorded once, each text prepared once on the plain connection and the statements sent together sent again in
// one pipeline. The ratio ours/raw is printed. Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "Formatacao.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uDemo.h"
#include "uDirfAdapter.h"
#include "uGeracaoDirf.h"
#include "uValoresDirf.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <unistd.h>

namespace
{
const std::string ESQUEMA = "bench_dirf_" + std::to_string(getpid());
std::unique_ptr<TADOConnection> gConexao;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::string gAno, gIdPessoa, gHierarquia;

std::vector<TInstrucaoRaw> gInstrucoes;

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    TOpcoesDemo opcoes;
    opcoes.hoje = Date();
    carregarDemo(*gConexao, opcoes);
    // The employee with two registrations under one CPF, in the released year.
    const TPgResult p = gConexao->executar("select p.id, p.codHierarquia, (select ano from portal_dirf) from pessoas p "
                                           "where p.inativo = '0' and p.cpf in (select cpf from pessoas group by cpf "
                                           "having count(*) > 1)");
    gIdPessoa = p.valor(0, 0);
    gHierarquia = p.valor(0, 1);
    gAno = p.valor(0, 2);

    gRaw = conectarRaw(ESQUEMA);
    executarRaw(gRaw, "set TimeZone = 'America/Sao_Paulo'");
    executarRaw(gRaw, "set DateStyle = ISO");
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

void limpar()
{
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
}

// The statement of the employee's salaried registration, as the page prints it.
void montarComprovante()
{
    TDirfAdapterPortal adapter;
    adapter.setConexao(gConexao.get());
    adapter.setIdPessoa(StrToInt(gIdPessoa));
    adapter.setCodHierarquia(gHierarquia);
    adapter.setTipoInscricao("1");
    adapter.setAnoCalendario(gAno);
    adapter.setTipoGeracao("N");
    TGeracaoDirf dirf(adapter, *gConexao);
    dirf.setDataServidor(Date());
    dirf.setModuloBeneficios(false);
    dirf.Gerar();
    TValoresDirf valores(adapter, dirf, *gConexao);
    valores.processarTabela();
    benchmark::DoNotOptimize(valores.getDatasetValores().RecordCount());
}

void BM_Comprovante_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        montarComprovante();
}

void BM_Comprovante_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirBench(*gReproducao, gInstrucoes);
}

BENCHMARK(BM_Comprovante_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Comprovante_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Seguida, preparar, gInstrucoes, montarComprovante,
        [](RelatorMediana& relator) {
            imprimirRazaoReplay(relator, "Comprovante", "Comprovante de rendimentos", gInstrucoes.size());
        },
        limpar);
}
