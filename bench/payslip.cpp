// One employee's payslip datasets of the current month on the demo company (header rows, lines, parameters, the
// message) beside the same statements run alone on a plain libpq connection, their rows fetched and nothing else
// done. Ours: the page's datasets through the data layer, which prepares a text on its third run on the session and
// sends the reads it opens together in one round trip. Raw: the statements the data layer's connection ran, recorded
// once, each text prepared once on the plain connection and the statements sent together sent again in one pipeline.
// The ratio ours/raw is printed. Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "ADOQuery.h"
#include "Formatacao.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uConsultaReciboPagamento.h"
#include "uDemo.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <unistd.h>

namespace
{
const std::string ESQUEMA = "bench_recibo_" + std::to_string(getpid());
std::unique_ptr<TADOConnection> gConexao;
std::unique_ptr<TADOQuery> gMensagem;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
int gPessoa = 0;
int gProcesso = 0;

std::vector<TInstrucaoRaw> gInstrucoes;

// The demo company in a schema of its own, and the employee whose payslip of the open month is built.
void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    TOpcoesDemo opcoes;
    opcoes.hoje = Now();
    carregarDemo(*gConexao, opcoes);
    const TPgResult r = gConexao->executar(
        "select pr.id, c.idPessoa from fp_processos pr join fp_calculado c on c.idProcesso = pr.id and c.evento = "
        "'0001' where pr.processo = 'fol' and pr.fechado = '0' and pr.liberadoPortal = '1' order by c.idPessoa "
        "limit 1");
    if (r.linhas() != 1)
    {
        std::cerr << "a empresa de demonstração não tem folha do mês liberada\n";
        std::exit(1);
    }
    gProcesso = std::stoi(r.valor(0, 0));
    gPessoa = std::stoi(r.valor(0, 1));
    gMensagem = std::make_unique<TADOQuery>(gConexao.get());
    gMensagem->setSQL("select * from custom_textos where modulo = 'contracheque'");
    gMensagem->Open();

    gRaw = conectarRaw(ESQUEMA);
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

void limpar()
{
    gMensagem.reset();
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
}

// The payslip as the employee page builds it.
void montarRecibo()
{
    TConsultaReciboPagamento recibo(*gConexao);
    recibo.fPorColaborador = true;
    recibo.setIdPessoa(gPessoa);
    recibo.setProcIds({gProcesso});
    recibo.setProcesso("fol");
    recibo.setMensagem(gMensagem.get());
    recibo.setDescricaoCompetencia("Competência do mês");
    TContextoConstantes k;
    k.agora = EncodeDate(2024, 3, 10);
    recibo.fContextoConstantes = k;
    recibo.fContextoConstantesDado = true;
    recibo.processarDados();
    benchmark::DoNotOptimize(recibo.getQueryVerbas().RecordCount());
}

void BM_Recibo_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        montarRecibo();
}

void BM_Recibo_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirBench(*gReproducao, gInstrucoes);
}

BENCHMARK(BM_Recibo_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Recibo_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Seguida, preparar, gInstrucoes, montarRecibo,
        [](RelatorMediana& relator) {
            imprimirRazaoReplay(relator, "Recibo", "Recibo de pagamento", gInstrucoes.size());
        },
        limpar);
}
