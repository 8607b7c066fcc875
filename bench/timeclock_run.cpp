// The calculation run over generated people (bench/PessoasBench.h, varied: four scales, overtime, lateness, missed
// days and punches, days off, leaves, justifications, a third in the hour bank) of one punch group in March 2024.
// The collective run, on its own threads, is timed for 100, 1,000 and 5,000 people, the month's first calculation
// (on an emptied mirror whose table was analysed empty, as at the start of a month) apart from a recalculation, each
// on wall time and on the process's CPU time (the run's threads; the main thread only waits). The limits are
// measured in the same run: the first calculation of 5,000 people against 12 s, and each size's cost per person
// against that of 100 people. Beside it, one person's month through the individual run inside a transaction that is
// rolled back, and its statements run raw on a plain libpq connection: the statements the run's connection ran for
// the person, recorded once, run again in a transaction that is rolled back, each text prepared once on the plain
// connection, with the same round trips and none of the run's work between them. Needs the PG* variables of
// scripts/pg; pin it to the cores to measure with taskset.
#include "ADOConnection.h"
#include "ExecutarBench.h"
#include "PessoasBench.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uCalculoPonto.h"
#include "uCalculoPontoColetivo.h"
#include "uPoolConexao.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <libpq-fe.h>
#include <sched.h>
#include <set>
#include <unistd.h>

namespace
{
constexpr int TAMANHOS[] = {100, 1000, 5000};
constexpr double LIMITE_PRIMEIRO_5000_S = 12;
constexpr double LIMITE_POR_PESSOA = 1.3;

const std::string ESQUEMA = "bench_calculo_" + std::to_string(getpid());
const std::filesystem::path PASTA = std::filesystem::temp_directory_path() / ESQUEMA;

std::unique_ptr<TADOConnection> gConexao;
std::unique_ptr<TEmpresaBench> gEmpresa;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gInstrucoes;
int gPessoas = 0;        // the people generated now
bool gCalculado = false; // whether the mirror holds their month

// What a calculation writes, emptied as before a month's first one; the tables are analysed empty.
void esvaziarCalculo()
{
    gConexao->Execute("truncate pt_espelhoponto, pt_calculado, pt_bh_movimentacoes, pt_bh_compensacoes, "
                      "pt_movim_refeicao");
    gConexao->Execute("update pt_periodos_pessoas set processado = '0', processadoCritica = '0', "
                      "processadoParcial = null");
    gConexao->Execute("update pt_periodos set processadoCritica = '0'");
    gConexao->Execute("vacuum analyze pt_espelhoponto, pt_calculado, pt_bh_movimentacoes, pt_bh_compensacoes, "
                      "pt_movim_refeicao, pt_periodos_pessoas, pt_periodos");
    gCalculado = false;
}

// The company with n people and their punches, in place of the people generated before.
void gerar(int n)
{
    if (gPessoas == n)
        return;
    // Row by row: the side tables (scales, schedules) refer to people, and a cascade would empty them too.
    esvaziarCalculo();
    gConexao->Execute("set session_replication_role = replica; delete from pt_justificativas; delete from "
                      "pessoas_movimentacoes; delete from pt_ausencias; delete from pt_batimentos; delete from "
                      "pt_periodos_pessoas; delete from pt_pessoas_escalas; delete from pt_grupos_batimentos_pessoas; "
                      "delete from pessoas; set session_replication_role = origin");
    gEmpresa->gerarPessoas(n, true);
    gConexao->Execute("vacuum pt_justificativas, pessoas_movimentacoes, pt_ausencias, pt_batimentos, "
                      "pt_periodos_pessoas, pt_pessoas_escalas, pt_grupos_batimentos_pessoas, pessoas");
    analisarEsquema(*gConexao);
    esvaziarCalculo();
    gPessoas = n;
}

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    gEmpresa = std::make_unique<TEmpresaBench>(TEmpresaBench{*gConexao, ESQUEMA, true, 1});
    gEmpresa->gerarTabelas();
    gerar(TAMANHOS[0]);
    iniciarPoolBench(ESQUEMA);
    gRaw = conectarRaw(ESQUEMA);
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

void limpar()
{
    TPoolConexao::getInstancia(true);
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
    std::filesystem::remove_all(PASTA);
}

// What a calculation stored, as one digest per table: every row without the generated keys, which two parts running
// side by side hand out in either order (a bank compensation names its two movements by their rows instead).
std::vector<std::pair<std::string, std::string>> resumoGravado()
{
    const std::string movimento = "(to_jsonb(%) - 'id' - 'id_registroorigem')";
    const auto semChaves = [&](const char* alias) {
        std::string m = movimento;
        m.replace(m.find('%'), 1, alias);
        return m;
    };
    const std::pair<const char*, std::string> tabelas[] = {
        {"pt_espelhoponto", "select (to_jsonb(x) - 'id')::text from pt_espelhoponto x"},
        {"pt_calculado", "select (to_jsonb(x) - 'id')::text from pt_calculado x"},
        {"pt_bh_movimentacoes", "select (" + semChaves("x") + " || jsonb_build_object('origem', (select " +
                                    semChaves("o") +
                                    " from pt_bh_movimentacoes o where o.id = x.id_registroorigem)))"
                                    "::text from pt_bh_movimentacoes x"},
        {"pt_bh_compensacoes", "select jsonb_build_object('horas', c.qtdhoras, 'compensado', " + semChaves("a") +
                                   ", 'compensando', " + semChaves("b") +
                                   ")::text from pt_bh_compensacoes c left join pt_bh_movimentacoes a on a.id = "
                                   "c.idcompensado left join pt_bh_movimentacoes b on b.id = c.idcompensando"},
        {"pt_movim_refeicao", "select (to_jsonb(x) - 'id')::text from pt_movim_refeicao x"},
        {"pt_periodos_pessoas", "select (to_jsonb(x) - 'id')::text from pt_periodos_pessoas x"},
    };
    std::vector<std::pair<std::string, std::string>> resumo;
    for (const auto& [tabela, linhas] : tabelas)
    {
        const TPgResult r = gConexao->executar("select count(*) || ' linhas, md5 ' || md5(coalesce(string_agg(t, "
                                               "chr(10) order by t), '')) from (" +
                                               linhas + ") s(t)");
        resumo.emplace_back(tabela, r.valor(0, 0));
    }
    return resumo;
}

// The digest of the 100 people's first calculation by the engine before its writes were batched: the same people
// must give the same stored rows.
constexpr const char* RESUMO_ESPERADO_100 = "0bd72b0b75cd27757ba770eb1da67f16";

void conferirGravado()
{
    std::string juntos;
    for (const auto& [tabela, resumo] : resumoGravado())
    {
        std::printf("  %s: %s\n", tabela.c_str(), resumo.c_str());
        juntos += tabela + ": " + resumo + "\n";
    }
    const std::string md5 = gConexao->executar("select md5($1)", 1, std::array{juntos.c_str()}.data()).valor(0, 0);
    std::printf("linhas gravadas para 100 pessoas: md5 %s, esperado %s: %s\n", md5.c_str(), RESUMO_ESPERADO_100,
                md5 == RESUMO_ESPERADO_100 ? "iguais" : "DIFERENTES");
}

void rodarColetivo(benchmark::State& state)
{
    TCalculoPontoColetivo job(1, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    int feitos = 0;
    job.OnProgress = [&](int n, int) { feitos = n; };
    job.Start();
    job.WaitFor();
    if (job.falhou() || feitos != gPessoas)
        state.SkipWithError(("coletivo: " + job.getFalha()).c_str());
    gCalculado = true;
    // What the run reported, once per size: the same people give the same lines.
    static std::set<int> mostrados;
    if (mostrados.insert(gPessoas).second)
    {
        std::printf("%d pessoas: %zu linhas de erro, %zu de advertência\n", gPessoas, job.getErros().size(),
                    job.getAdvertencias().size());
        if (gPessoas == TAMANHOS[0])
            conferirGravado();
        for (const auto* lista : {&job.getErros(), &job.getAdvertencias()})
            for (size_t i = 0; i < lista->size() && i < 4; ++i)
                std::printf("  %s\n", (*lista)[i].texto.c_str());
    }
}

void coletivo(benchmark::State& state, int pessoas, bool primeiro)
{
    gerar(pessoas);
    if (!primeiro && !gCalculado)
        rodarColetivo(state);
    for (auto _ : state)
    {
        if (primeiro)
        {
            state.PauseTiming();
            esvaziarCalculo();
            state.ResumeTiming();
        }
        rodarColetivo(state);
    }
}

void calcularPessoa()
{
    gConexao->BeginTrans();
    TCalculoPonto calculo(*gConexao, 1, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    calculo.setColaborador(7);
    calculo.setIndividual(true);
    calculo.setGrupoBatimento("1");
    calculo.processar();
    benchmark::DoNotOptimize(calculo.getErros().size());
    gConexao->RollbackTrans();
}

void BM_PessoaMes_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        calcularPessoa();
}

void BM_PessoaMes_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirDesfeito(*gReproducao, gInstrucoes);
}

// One person's month runs first, on the 100 people with the mirror empty, as when its statements were recorded.
BENCHMARK(BM_PessoaMes_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PessoaMes_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

std::string nome(bool primeiro, int pessoas)
{
    return std::string(primeiro ? "BM_Coletivo_Primeiro/" : "BM_Coletivo_Recalculo/") + std::to_string(pessoas);
}

void registrarColetivos()
{
    for (const int pessoas : TAMANHOS)
        for (const bool primeiro : {true, false})
            benchmark::RegisterBenchmark(nome(primeiro, pessoas).c_str(), coletivo, pessoas, primeiro)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(pessoas >= 5000 ? 3 : 5)
                ->ReportAggregatesOnly(true)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
}

void imprimir(RelatorMediana& relator)
{
    cpu_set_t nucleos;
    CPU_ZERO(&nucleos);
    sched_getaffinity(0, sizeof nucleos, &nucleos);
    std::printf("núcleos: %d\n", CPU_COUNT(&nucleos));
    for (const bool primeiro : {true, false})
    {
        const char* rotulo = primeiro ? "primeiro cálculo" : "recálculo";
        const auto base = relator.tempos.find(nome(primeiro, TAMANHOS[0]));
        for (const int pessoas : TAMANHOS)
        {
            const auto t = relator.tempos.find(nome(primeiro, pessoas));
            if (t == relator.tempos.end() || base == relator.tempos.end())
                continue;
            const double porPessoa = t->second / pessoas;
            std::printf("coletivo, %s de %d pessoas: %.2f s, CPU do processo %.2f s; %.2f ms por pessoa, razão com "
                        "%d pessoas %.2f (limite: %.1f)\n",
                        rotulo, pessoas, t->second / 1000, relator.cpus[t->first] / 1000, porPessoa, TAMANHOS[0],
                        porPessoa / (base->second / TAMANHOS[0]), LIMITE_POR_PESSOA);
        }
    }
    if (const auto t = relator.tempos.find(nome(true, 5000)); t != relator.tempos.end())
        std::printf("primeiro cálculo de 5000 pessoas: %.2f s (limite: %.0f s); razão %.2f\n", t->second / 1000,
                    LIMITE_PRIMEIRO_5000_S, t->second / 1000 / LIMITE_PRIMEIRO_5000_S);
    if (const auto r = relator.razao("PessoaMes", "PessoaMes"))
        std::printf("mês de uma pessoa: %.2f ms (meta: até 20 ms); razão nosso/raw (%zu instruções): %.2f\n",
                    relator.tempos["BM_PessoaMes_Nosso"], gInstrucoes.size(), *r);
}

} // namespace

int main(int argc, char** argv)
{
    return executarBenches(
        argc, argv, TOrdemBench::Seguida,
        [] {
            preparar();
            gInstrucoes = gravarInstrucoes(calcularPessoa);
            registrarColetivos();
            return true;
        },
        [](RelatorMediana& relator) {
            std::cout.flush();
            imprimir(relator);
            limpar();
        });
}
