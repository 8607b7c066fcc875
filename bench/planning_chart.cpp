// The manager's semester chart of vacation plans over generated people: a team of 100 employees admitted over three
// years in one payment group, each with a plan and a vacation taken in the first semester of 2024, on 15/03/2024 with
// February's payroll closed. Ours: the chart's model with the manager's filter and the month view, which loads the
// people, their plans, taken vacations, trainings, movements and closed months and composes every cell. Raw: the
// statements ours ran, recorded once and replayed on a plain libpq connection, each text prepared once and the
// statements sent together sent together again; the two sides run interleaved, in random order. The landed vacation
// entitlement run for the same people up to the same date alone, as the model runs it per person, is printed beside
// them. Also a start change on the plan entry of one person, which recomputes the days and dates under the payroll's
// rules. Each run works in a transaction that is rolled back, on the pooled connection of the bench's thread. Needs
// the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "CalculoAvosFerias.h"
#include "ContextoTeste.h"
#include "DataSet.h"
#include "LinhaTeste.h"
#include "PessoasBench.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uCompetenciaFolha.h"
#include "uEstruturaRH.h"
#include "uPlanFeriasCadastro.h"
#include "uPlanejamentoFeriasRecesso.h"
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

const std::string ESQUEMA = "bench_planejamento_ferias_" + std::to_string(getpid());
const std::filesystem::path PASTA = std::filesystem::temp_directory_path() / ESQUEMA;

std::unique_ptr<TADOConnection> gConexao;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gInstrucoes;
ContextoTeste gContexto;
std::optional<TInstalacaoContextoPortal> gInstalacao;

const TDateTime HOJE = EncodeDateTime(2024, 3, 15, 10, 30, 0);
const TDateTime INICIO = EncodeDate(2024, 1, 1);
const TDateTime FIM = EncodeDate(2024, 6, 30);

void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores,
             const std::string& origem = "")
{
    inserirLinhaTeste(*gConexao, ESQUEMA, tabela, valores, origem);
}

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);
    gConexao->Execute("delete from fp_parametros_gerais");
    inserir("fp_parametros_gerais", {{"computarsuspfermp936", "'0'"},
                                     {"apuracaofaltasponto", "'0'"},
                                     {"feriasfracionadas", "'1'"},
                                     {"feriasdobrocontratosuspenso", "0"}});
    gConexao->Execute("delete from portal_configuracao");
    inserir("portal_configuracao", {{"qtdmesespermiteplanejamento", "2"}, {"planferposperconcessivo", "'0'"}});
    inserir("cargahoraria", {{"id", "9100"}, {"ch_dsr", "8"}, {"ch_semanal", "44"}, {"ch_mensal", "220"}});
    inserir("fp_grupos_pagamento", {{"id", "1"}, {"nome", "'Mensal'"}});
    for (const auto& [id, mes, fechado] : {std::tuple{1, 2, "'1'"}, std::tuple{2, 3, "'0'"}})
    {
        inserir("competencias", {{"id", std::to_string(id)}, {"mes", std::to_string(mes)}, {"ano", "2024"}});
        inserir("fp_processos", {{"id", std::to_string(id)},
                                 {"idcompetencia", std::to_string(id)},
                                 {"idgrupopagamento", "1"},
                                 {"processo", "'fol'"},
                                 {"fechado", fechado},
                                 {"bloqueado", "'0'"}});
    }
    // Person g was admitted g * 11 days after 10/01/2021; she took 10 days in February and plans 20 in a month
    // from April to June, starting on the month's g-th weekday-ish day.
    const std::string pessoas = "from generate_series( 1, " + std::to_string(PESSOAS) + " ) g";
    inserir("pessoas",
            {{"id", "g"},
             {"codigo", "'P' || g"},
             {"nome", "'Pessoa ' || g"},
             {"tipopessoa", "'F'"},
             {"inativo", "'0'"},
             {"dataadmissao", "date '2021-01-10' + g * 11"},
             {"idgrupopagamento", "1"},
             {"idcargahoraria", "9100"},
             {"codcategoriaesocial", "'101'"}},
            pessoas);
    inserir("pessoas", {{"id", std::to_string(GESTOR)},
                        {"codigo", "'G'"},
                        {"nome", "'Gestor'"},
                        {"tipopessoa", "'F'"},
                        {"inativo", "'0'"},
                        {"dataadmissao", "'2020-01-01'"},
                        {"idgrupopagamento", "1"}});
    equipeDoGestorBench(*gConexao, ESQUEMA, GESTOR, PESSOAS);
    inserir("ferias",
            {{"idpessoa", "g"},
             {"idprocesso", "1"},
             {"datainicioaquisicao", "date '2021-01-10' + g * 11"},
             {"datafimaquisicao", "date '2022-01-09' + g * 11"},
             {"datainiciogozo", "date '2024-02-05'"},
             {"datafimgozo", "date '2024-02-14'"},
             {"numdiasgozo", "10"},
             {"saldo", "20"},
             {"abonopecuniario", "'0'"},
             {"bloqueada", "'0'"}},
            pessoas);
    inserir("ferias_planejamento",
            {{"idpessoa", "g"},
             {"mes", "4 + g % 3"},
             {"ano", "2024"},
             {"datainiciogozo", "make_date(2024, 4 + g % 3, 1 + g % 20)"},
             {"numdiasgozo", "20"},
             {"status", "'A'"},
             {"datainicioaquisicao", "date '2021-01-10' + g * 11"},
             {"datafimaquisicao", "date '2022-01-09' + g * 11"}},
            pessoas);
    analisarEsquema(*gConexao);

    gInstalacao.emplace(gContexto);
    gContexto.relogio = [] { return HOJE; };
    gContexto.criarFolha = [] { return std::make_unique<TCompetenciaFolha>(false); };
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

// The chart of the semester as the page builds it, in a transaction that is rolled back.
void montarSemestre()
{
    desfeitoNoPool([&](TADOConnection&) {
        TPlanejamentoFerias modelo;
        modelo.SetFiltroPeriodo(INICIO, FIM);
        modelo.SetFiltroIDGestor(GESTOR);
        modelo.SetOrdem("A");
        modelo.SetVisualizacao("M");
        modelo.SetPrazoMarcado(true);
        modelo.Processar(0);
        TDataSet* resultado = nullptr;
        if (!modelo.PutPlanejamento(resultado) || modelo.GetDados().size() != PESSOAS)
        {
            std::cerr << "o gráfico não tem uma linha por pessoa\n";
            std::exit(1);
        }
    });
}

void BM_Semestre_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        montarSemestre();
}

void BM_Semestre_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirBench(*gReproducao, gInstrucoes);
}

// The entitlement of each person up to a year after the semester, as the model runs it.
void BM_Semestre_Avos(benchmark::State& state)
{
    const TDateTime ate = IncMonth(FIM, 12);
    for (auto _ : state)
        desfeitoNoPool([&](TADOConnection& conexao) {
            for (int pessoa = 1; pessoa <= PESSOAS; ++pessoa)
            {
                TAvosFerias avos(conexao, false, 0, 0, 0, [] { return HOJE; });
                avos.Processar(pessoa, avos.getInicioAquisicao(pessoa, TDateTime()), ate, true, false);
                if (avos.getQuantidadePeriodos() < 1)
                    state.SkipWithError("sem períodos aquisitivos");
            }
        });
}

// A new plan of person 1 in June (her plan is May's): the manager types another start, and back.
void BM_Entrada_InicioGozo(benchmark::State& state)
{
    class Pagina : public IFormPlanejamento
    {
        void Perguntar(TPerguntaPlanejamento, const TIWPergunta&) override {}
        void Alerta(const std::string&, const std::string&) override {}
        void HabilitarCampos(bool) override {}
        void MostrarExcluir(bool) override {}
        void AjustarInfoForms() override {}
        void EscolhasSolicitacao(bool, bool, bool) override {}
    } pagina;
    TConexaoLease conexao = wPoolConexao().obter(false);
    conexao->BeginTrans();
    {
        TPlanFeriasCadastro entrada(pagina, 1, 6, 2024, GESTOR, false, false);
        entrada.SetIdPessoa(1);
        if (!entrada.IsInserindo())
            state.SkipWithError("a entrada não abriu um planejamento novo");
        int i = 0;
        for (auto _ : state)
            entrada.SetDataInicioGozo(EncodeDate(2024, 6, ++i % 2 == 0 ? 3 : 10));
    }
    conexao->RollbackTrans();
}

BENCHMARK(BM_Semestre_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Semestre_Raw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Semestre_Avos)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Entrada_InicioGozo)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Intercalada, preparar, gInstrucoes, montarSemestre,
        [](RelatorMediana& relator) {
            if (const auto r = relator.razao("Semestre", "Semestre"))
                std::cout << "Semestre de " << PESSOAS << " pessoas: " << relator.tempos["BM_Semestre_Nosso"]
                          << " ms (meta: até 2000 ms), " << gInstrucoes.size()
                          << " instruções; as mesmas instruções sozinhas (raw): " << relator.tempos["BM_Semestre_Raw"]
                          << " ms; razão nosso/raw: " << *r
                          << " (meta: até 1,3); os avos sozinhos: " << relator.tempos["BM_Semestre_Avos"]
                          << " ms; troca do início na entrada: " << relator.tempos["BM_Entrada_InicioGozo"]
                          << " ms (meta: até 100 ms)\n";
        },
        limpar);
}
