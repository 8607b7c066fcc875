// The work-scale roster's "Processar" over generated people (bench/PessoasBench.h, uniform): a manager's team of 100
// people on a weekly office-hours scale in one punch group, and the month of March 2024 in whole weeks (26/02 to
// 31/03). Ours: the roster model with the manager's filter, which loads the side data and the people, lays each
// person's programmed days, writes them and reads the roster back into its data set. Raw: the statements ours ran,
// recorded once and replayed on a plain libpq connection, each text prepared once and the statements sent together
// sent together again. The two sides run interleaved, in random order, so that the machine's load falls on both
// alike; the landed programmed-day stage laying the same people's same days alone is printed beside them. Each run
// works in a transaction that is rolled back, on the pooled connection of the bench's thread. Prints the month save's
// statements. Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "ContextoTeste.h"
#include "DataSet.h"
#include "LinhaTeste.h"
#include "PessoasBench.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "Texto.h"
#include "uCompetenciaPonto.h"
#include "uEstruturaRH.h"
#include "uPlanejamentoEscala.h"
#include "uPontoProgramado.h"
#include "uPoolConexao.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace
{
constexpr int PESSOAS = 100;
constexpr int GESTOR = 1000;

const std::string ESQUEMA = "bench_planejamento_" + std::to_string(getpid());
const std::filesystem::path PASTA = std::filesystem::temp_directory_path() / ESQUEMA;

std::unique_ptr<TADOConnection> gConexao;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gInstrucoes;
ContextoTeste gContexto;
std::optional<TInstalacaoContextoPortal> gInstalacao;

const TDateTime INICIO = EncodeDate(2024, 2, 26);
const TDateTime FIM = EncodeDate(2024, 3, 31);

void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores,
             const std::string& origem = "")
{
    inserirLinhaTeste(*gConexao, ESQUEMA, tabela, valores, origem);
}

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
    // The company's March period is the open one; February's, closed, comes before it.
    const TEmpresaBench empresa{*gConexao, ESQUEMA, false, 2};
    empresa.gerarTabelas();
    inserir("pt_periodos", {{"id", "1"},
                            {"datainicio", "'2024-02-01'"},
                            {"datafim", "'2024-02-29'"},
                            {"fechado", "'1'"},
                            {"bloqueado", "'0'"},
                            {"idcompetencia", "1"},
                            {"idgrupobatimento", "1"}});
    empresa.gerarPessoas(PESSOAS, false);
    inserir("pessoas", {{"id", std::to_string(GESTOR)},
                        {"codigo", "'G'"},
                        {"nome", "'Gestor'"},
                        {"tipopessoa", "'F'"},
                        {"inativo", "'0'"},
                        {"cpf", "'99999999999'"}});
    equipeDoGestorBench(*gConexao, ESQUEMA, GESTOR, PESSOAS);
    analisarEsquema(*gConexao);

    // The manager's session: its clock competence is the month whose period is open.
    gInstalacao.emplace(gContexto);
    gContexto.criarPonto = [] { return std::make_unique<TCompetenciaPonto>(true); };
    ContextoTeste::entrar("sessao-bench");
    iniciarPoolBench(ESQUEMA);
    gRaw = conectarRaw(ESQUEMA);
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

void limpar()
{
    TPoolConexao::getInstancia(true);
    gInstalacao.reset();
    gReproducao.reset();
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
    std::filesystem::remove_all(PASTA);
}

// The roster of the month as the page's "Processar" builds it, in a transaction that is rolled back.
void processar()
{
    desfeitoNoPool([&](TADOConnection&) {
        TPlanejamentoEscala modelo;
        modelo.setFiltroPeriodo(INICIO, FIM);
        modelo.setFiltroIDGestor(GESTOR);
        modelo.setCampoDiario("idHorario");
        modelo.Processar(0);
        const std::unique_ptr<TDataSet> roster = modelo.getPlanejamento();
        if (!roster || roster->RecordCount() != PESSOAS)
        {
            std::cerr << "o planejamento não tem uma linha por pessoa\n";
            std::exit(1);
        }
    });
}

void BM_Processar_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        processar();
}

void BM_Processar_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirBench(*gReproducao, gInstrucoes);
}

void BM_Processar_Motor(benchmark::State& state)
{
    for (auto _ : state)
        desfeitoNoPool([&](TADOConnection& conexao) {
            for (int pessoa = 1; pessoa <= PESSOAS; ++pessoa)
            {
                TPontoProgramado projecao(conexao, INICIO, FIM);
                projecao.setColaborador(pessoa);
                projecao.SetPodeApagarEspelho(false);
                projecao.processar();
            }
        });
}

BENCHMARK(BM_Processar_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Processar_Raw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Processar_Motor)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Intercalada, preparar, gInstrucoes, processar,
        [](RelatorMediana& relator) {
            size_t escritas = 0;
            for (const TInstrucaoRaw& i : gInstrucoes)
            {
                const std::string inicio = LowerCase(Trim(i.sql).substr(0, 6));
                escritas += inicio == "insert" || inicio == "update" || inicio == "delete";
            }
            if (const auto r = relator.razao("Processar", "Processar"))
                std::cout << "\"Processar\" de " << PESSOAS
                          << " pessoas num mês: " << relator.tempos["BM_Processar_Nosso"] << " ms (meta: até 2000 ms), "
                          << gInstrucoes.size() << " instruções, " << escritas
                          << " delas de gravação; as mesmas instruções sozinhas (raw): "
                          << relator.tempos["BM_Processar_Raw"] << " ms; razão nosso/raw: " << *r
                          << " (meta: até 1,3); o motor sozinho: " << relator.tempos["BM_Processar_Motor"] << " ms\n";
        },
        limpar);
}
