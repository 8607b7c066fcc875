// The save of the admission's dependants step with 30 rows: the list protocol writes the copy back for the person,
// with its audit rows, in one transaction (every row changed, so every row is updated and audited). Ours: through the
// data layer and the pool, as the step does inside a request. Raw: the statements the data layer's connection ran,
// recorded once, each text prepared once on a plain connection and replayed in the same round trips, in a transaction
// rolled back. The ratio ours/raw of the p95s is printed (goal: 1.5 or less). Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "Transacao.h"
#include "uConnection.h"
#include "uContextoPortal.h"
#include "uEstruturaRH.h"
#include "uListaPasso.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace
{

const std::string ESQUEMA = "bench_dependentes_" + std::to_string(getpid());
constexpr int kLinhas = 30;

struct SessaoBench : IContextoPortal
{
    std::string getChaveSessao() override { return "bench"; }
} gSessao;

std::unique_ptr<TADOConnection> gConexao;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gInstrucoes;
std::unique_ptr<TListaPasso> gLista;
int gRodada = 0;

const std::vector<std::string> kColunas = {
    "nome", "cpf", "grauParentesco", "localNascimento", "cartorio_nome", "cartorio_numeroRegistro",
    "cartorio_numeroLivro", "cartorio_numeroFolha", "nomePai", "nomeMae", "sexo", "dataNascimento",
    "idEscolaridade", "dataEntrada", "dataVacina", "dataDeclaracaoEscolar", "dataBaixaSalarioFamilia",
    "dataBaixaImpostoRenda",
};

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    gConexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values (1, 'C1', 'CONTRATADO', "
                      "'C', '0'); insert into pessoas_dependentes (idPessoa, nome, sexo, grauParentesco, "
                      "dataNascimento, localNascimento) select 1, 'Dependente ' || k, 'M', '1', date '2010-01-01' + "
                      "k, 'Campinas' from generate_series(1, " +
                      std::to_string(kLinhas) + ") k");
    analisarEsquema(*gConexao);
    arquivoConexaoBench(ESQUEMA);
    static TInstalacaoContextoPortal instalacao(gSessao);
    TPoolConexao::getInstancia(true).iniciarPool();
    gLista = std::make_unique<TListaPasso>("pessoas_dependentes", "idPessoa");
    gLista->carregar(1);
    gLista->auditar("TWebComplementarCadastroCandidatoDependentes");
    gRaw = conectarRaw(ESQUEMA);
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

void limpar()
{
    gLista.reset();
    TPoolConexao::getInstancia(true);
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ESQUEMA);
}

// Every row of the copy changed, then the step's save.
void salvarPasso()
{
    TDataSet& m = gLista->memoria();
    ++gRodada;
    for (m.First(); !m.Eof(); m.Next())
    {
        m.Edit();
        m.FieldByName("localNascimento").setAsString("Cidade " + std::to_string(gRodada));
        m.Post();
    }
    gLista->gravar(1, kColunas);
}

double p95(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[static_cast<size_t>(0.95 * static_cast<double>(tempos.size() - 1))];
}

void BM_Dependentes_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        salvarPasso();
}

void BM_Dependentes_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirDesfeito(*gReproducao, gInstrucoes);
}

BENCHMARK(BM_Dependentes_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Dependentes_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Seguida, preparar, gInstrucoes, salvarPasso,
        [](RelatorMediana&) {
            // The p95 of single saves, the two sides interleaved so that the machine's load falls on both alike.
            std::vector<double> nosso, raw;
            for (int i = 0; i < 200; ++i)
            {
                auto t0 = std::chrono::steady_clock::now();
                salvarPasso();
                auto t1 = std::chrono::steady_clock::now();
                reproduzirDesfeito(*gReproducao, gInstrucoes);
                auto t2 = std::chrono::steady_clock::now();
                nosso.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                raw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            }
            const double pn = p95(nosso), pr = p95(raw);
            std::printf("Passo de dependentes com %d linhas (%zu instruções): p95 nosso %.2f ms, raw %.2f ms, razão "
                        "%.2f (meta: 1,50 ou menos)\n",
                        kLinhas, gInstrucoes.size(), pn, pr, pn / pr);
        },
        limpar);
}
