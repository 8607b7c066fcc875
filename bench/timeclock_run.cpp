// The calculation run over generated people: 1,000 people of one punch group on office hours, each with the four
// punches of every weekday of March 2024 (a few minutes early or late), through a collective run on its own thread,
// and one person's month through the individual run inside a transaction that is rolled back. Beside the person's
// run, its statements run raw on a plain libpq connection, and the ratio is printed. Ours: the run through the data
// layer, which prepares a text on its third run on the session and keeps the mirror rows' changes to write them once
// per person. Raw: the statements the run's connection ran for the person, recorded once, run again in a transaction
// that is rolled back, each text prepared once on the plain connection, with the same round trips and none of the
// run's work between them. Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "LinhaTeste.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "Texto.h"
#include "uCalculoPonto.h"
#include "uCalculoPontoColetivo.h"
#include "uConnection.h"
#include "uEncrypt.h"
#include "uEstruturaRH.h"
#include "uPoolConexao.h"
#include "uSchemaBanco.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <libpq-fe.h>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr int PESSOAS = 1000;

const std::string ESQUEMA = "bench_calculo_" + std::to_string(getpid());
const std::filesystem::path PASTA = std::filesystem::temp_directory_path() / ESQUEMA;

std::unique_ptr<TADOConnection> gConexao;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gInstrucoes;

void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores,
             const std::string& origem = "")
{
    inserirLinhaTeste(*gConexao, ESQUEMA, tabela, valores, origem);
}

// The process pool on the bench's schema: the processing lock and the collective run take their connections from
// its settings.
void iniciarPool()
{
    std::filesystem::create_directories(PASTA);
    const TParametrosConexao p = parametrosBench(ESQUEMA);
    std::ofstream ini(PASTA / "WebConfig.ini");
    ini << "[" << p.database << "]\nservidor=" << p.servidor << "\nporta=" << p.porta << "\nusuario=" << p.usuario
        << "\nschema=" << p.esquema << "\nsenha=" << AnsiParaUtf8(Criptografar(Utf8ParaAnsi(p.senha), getChaveCripto()))
        << "\n";
    ini.close();
    setConnectionFile(PASTA / "WebConfig.ini");
    TPoolConexao::getInstancia(true).iniciarPool();
}

void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);

    for (const char* e : {"HT", "ATR", "FAL", "HE1", "HE2"})
        inserir("fp_eventos", {{"codigo", std::string("'") + e + "'"}, {"referencia", "'H'"}});
    inserir("horariotrabalho", {{"id", "1"},
                                {"horario", "'Comercial'"},
                                {"horariofolga", "'0'"},
                                {"entrada", "'1899-12-30 08:00'"},
                                {"saida", "'1899-12-30 17:00'"},
                                {"entrada1", "'1899-12-30 08:00'"},
                                {"saida1", "'1899-12-30 12:00'"},
                                {"entrada2", "'1899-12-30 13:00'"},
                                {"saida2", "'1899-12-30 17:00'"},
                                {"ch_diaria", "'1899-12-30 08:00'"}});
    inserir("horariotrabalho", {{"id", "2"}, {"horario", "'Folga'"}, {"horariofolga", "'1'"}});
    inserir("pt_escalas", {{"codigo", "'SEM'"},
                           {"status", "'A'"},
                           {"tipoescala", "'S'"},
                           {"usatabelaferiado", "'N'"},
                           {"datavigenciainicio", "'2020-01-01'"}});
    for (int i = 1; i <= 7; ++i)
        inserir("pt_escalas_formacao",
                {{"codescala", "'SEM'"}, {"idhorario", i <= 5 ? "1" : "2"}, {"ordem", std::to_string(i)}});
    inserir("pt_grupos_batimentos", {{"id", "1"},
                                     {"nome", "'Fixo'"},
                                     {"controlaponto", "'S'"},
                                     {"controlaacesso", "'N'"},
                                     {"geraeventofolha", "'S'"},
                                     {"tipogrupo", "'N'"},
                                     {"controleintervalo", "'S'"},
                                     {"interv_tipo", "'0'"},
                                     {"carencia_extra", "'1899-12-30 00:10'"},
                                     {"carencia_atraso", "'1899-12-30 00:10'"},
                                     {"extra_limitediario", "'1899-12-30 02:00'"},
                                     {"limiteextradiario", "'1899-12-30 02:00'"},
                                     {"limiteatrasodiario", "'1899-12-30 00:30'"},
                                     {"adicnoturno_inicio", "'1899-12-30 22:00'"},
                                     {"adicnoturno_fim", "'1899-12-30 05:00'"},
                                     {"eventohoratrab", "'HT'"},
                                     {"eventofalta", "'FAL'"},
                                     {"eventoatraso", "'ATR'"}});
    inserir("pt_periodos", {{"id", "1"},
                            {"datainicio", "'2024-03-01'"},
                            {"datafim", "'2024-03-31'"},
                            {"fechado", "'0'"},
                            {"bloqueado", "'0'"},
                            {"idcompetencia", "1"},
                            {"idgrupobatimento", "1"}});
    const std::string pessoas = "from generate_series( 1, " + std::to_string(PESSOAS) + " ) g";
    inserir("pessoas",
            {{"id", "g"},
             {"codigo", "g::text"},
             {"nome", "'Pessoa ' || g"},
             {"cpf", "lpad( g::text, 11, '0' )"},
             {"tipopessoa", "'F'"},
             {"dataadmissao", "'2020-01-01'"}},
            pessoas);
    inserir("pt_grupos_batimentos_pessoas",
            {{"id", "g"}, {"idpessoa", "g"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}}, pessoas);
    inserir("pt_pessoas_escalas", {{"idpessoa", "g"}, {"codescala", "'SEM'"}, {"datainicio", "'2020-01-01'"}}, pessoas);
    inserir("pt_periodos_pessoas", {{"id", "g"}, {"idperiodo", "1"}, {"idpessoa", "g"}, {"bloqueado", "'0'"}}, pessoas);
    // Each weekday's four punches, a few minutes off the schedule by person and day.
    inserir("pt_batimentos",
            {{"id", "row_number() over ()"},
             {"idpessoa", "g"},
             {"numcracha", "lpad( g::text, 11, '0' )"},
             {"databatimento", "d"},
             {"horabatimento",
              "'1899-12-30'::timestamp + make_interval( mins => m + ( g + extract( day from d )::int ) % 9 - 4 )"}},
            pessoas + " cross join generate_series( '2024-03-01'::timestamp, '2024-03-31', '1 day' ) d cross join "
                      "( values (480), (720), (780), (1020) ) h(m) where extract( isodow from d ) < 6");
    analisarEsquema(*gConexao);
    iniciarPool();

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

void BM_Coletivo(benchmark::State& state)
{
    for (auto _ : state)
    {
        TCalculoPontoColetivo job(1, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
        int feitos = 0;
        job.OnProgress = [&](int n, int) { feitos = n; };
        job.Start();
        job.WaitFor();
        if (job.falhou() || feitos != PESSOAS)
            state.SkipWithError(("coletivo: " + job.getFalha()).c_str());
    }
    state.counters["pessoas/s"] = benchmark::Counter(
        static_cast<double>(PESSOAS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

BENCHMARK(BM_Coletivo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2)->ReportAggregatesOnly(true);
BENCHMARK(BM_PessoaMes_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PessoaMes_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    preparar();
    gInstrucoes = gravarInstrucoes(calcularPessoa);
    RelatorMediana relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    if (const auto t = relator.tempos.find("BM_Coletivo"); t != relator.tempos.end())
        std::cout << "coletivo de " << PESSOAS << " pessoas: " << t->second / 1000 << " s (meta: até 20 s); "
                  << PESSOAS / (t->second / 1000) << " pessoas por segundo\n";
    if (const auto r = relator.razao("PessoaMes", "PessoaMes"))
        std::cout << "mês de uma pessoa: " << relator.tempos["BM_PessoaMes_Nosso"]
                  << " ms (meta: até 20 ms); razão nosso/raw (" << gInstrucoes.size() << " instruções): " << *r << "\n";
    limpar();
    benchmark::Shutdown();
    return 0;
}
