// One employee-month through the whole time-clock chain: 22 working days of 4 punches, an hour bank, overtime bands
// and two justifications, through the individual calculation run (laying down, fitting, the movements, the day's
// hours and irregularities, the bank, the justifications, the payroll events and the bank's compensation). The
// mirror rows of the month are there already, with the hours a former calculation left, as when a month is
// recalculated. Each run is rolled back so that the next starts from the same rows. Ours: the run through the data
// layer, which prepares a text on its third run on the session and keeps the mirror rows' changes to write them in
// one statement. Raw: the statements the data layer's connections ran in one such month, recorded once, run again
// in a transaction that is rolled back on a plain libpq connection, each text prepared once there, with the same
// round trips and none of the engine's work between them. The ratio is printed. Needs the PG* variables of
// scripts/pg.
#include "ADOConnection.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "LinhaTeste.h"
#include "PessoasBench.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uCalculoPonto.h"
#include "uEstruturaRH.h"
#include "uSchemaBanco.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace
{
const std::string ESQUEMA = "bench_ponto_" + std::to_string(getpid());
const std::filesystem::path PASTA = std::filesystem::temp_directory_path() / ESQUEMA;

std::unique_ptr<TADOConnection> gConexao;
PGconn* gRaw = nullptr;
std::unique_ptr<TReproducaoRaw> gReproducao;
std::vector<TInstrucaoRaw> gInstrucoes;

void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
{
    inserirLinhaTeste(*gConexao, ESQUEMA, tabela, valores);
}

std::string hora(int minutos)
{
    char t[32];
    std::snprintf(t, sizeof t, "'1899-12-30 %02d:%02d'", minutos / 60, minutos % 60);
    return t;
}

// March 2024: the weekdays and one Saturday are worked; every third day has 1 h 30 of overtime, every fifth 20 min
// of lateness, the 12th is a whole-day absence excused by a justification, and 30 min of the 6th's overtime are not
// paid.
void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);

    for (const char* e : {"HT", "ATR", "HE1", "HE2", "BHC", "BHD", "DT", "JH"})
        inserir("fp_eventos", {{"codigo", std::string("'") + e + "'"}});
    inserir("fp_eventos", {{"codigo", "'FAL'"}, {"referencia", "'D'"}});
    inserir("fp_eventos", {{"codigo", "'JD'"}, {"referencia", "'D'"}});
    inserir("pessoas", {{"id", "1"},
                        {"codigo", "'1'"},
                        {"cpf", "'111'"},
                        {"tipopessoa", "'F'"},
                        {"idsindicato", "1"},
                        {"bancohoras", "'1'"},
                        {"dataadmissao", "'2020-01-01'"}});
    inserir("horariotrabalho", {{"id", "1"},
                                {"horariofolga", "'0'"},
                                {"entrada1", hora(480)},
                                {"saida1", hora(720)},
                                {"entrada2", hora(780)},
                                {"saida2", hora(1020)},
                                {"ch_diaria", hora(480)}});
    inserir("pt_escalas", {{"codigo", "'SEM'"}, {"status", "'A'"}, {"tipoescala", "'S'"}, {"usatabelaferiado", "'N'"}});
    for (int i = 1; i <= 7; ++i)
        inserir("pt_escalas_formacao", {{"codescala", "'SEM'"}, {"idhorario", "1"}, {"ordem", std::to_string(i)}});
    inserir("pt_pessoas_escalas", {{"idpessoa", "1"}, {"codescala", "'SEM'"}, {"datainicio", "'2024-01-01'"}});
    inserir("pt_grupos_batimentos", {{"id", "1"},
                                     {"controlaponto", "'S'"},
                                     {"controlaacesso", "'N'"},
                                     {"tipogrupo", "'F'"},
                                     {"controleintervalo", "'N'"},
                                     {"interv_tipo", "'1'"},
                                     {"eventohoratrab", "'HT'"},
                                     {"eventofalta", "'FAL'"},
                                     {"eventoatraso", "'ATR'"},
                                     {"eventoqtddiastrab", "'DT'"},
                                     {"extrashorastrabalhadas", "'0'"}});
    inserir("pt_grupos_batimentos_pessoas",
            {{"id", "1"}, {"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2024-01-01'"}});
    inserir("pt_periodos", {{"id", "1"},
                            {"datainicio", "'2024-03-01'"},
                            {"datafim", "'2024-03-31'"},
                            {"fechado", "'0'"},
                            {"bloqueado", "'0'"},
                            {"idcompetencia", "1"},
                            {"idgrupobatimento", "1"}});
    inserir("pt_periodos_pessoas", {{"id", "1"}, {"idperiodo", "1"}, {"idpessoa", "1"}, {"bloqueado", "'0'"}});
    // The overtime bands of the group and the union's hour bank, as the generated company has them.
    TEmpresaBench{*gConexao, ESQUEMA}.gerarFaixasEBanco();
    int dias = 0;
    for (int d = 1; d <= 31 && dias < 22; ++d)
    {
        const TDateTime data = EncodeDate(2024, 3, d);
        const int semana = DayOfWeek(data);
        if (semana == 1 || (semana == 7 && d != 2))
            continue;
        ++dias;
        char texto[16];
        std::snprintf(texto, sizeof texto, "'2024-03-%02d'", d);
        std::map<std::string, std::string> linha = {
            {"id", std::to_string(900000 + d)}, {"idpessoa", "1"},      {"dataponto", texto}, {"prog_idhorario", "1"},
            {"cargahoraria", hora(480)},        {"irregularidade", "0"}};
        if (d == 12)
        {
            linha["qtdhorasfalta"] = hora(480);
            linha["irregularidade"] = std::to_string(1 << 8);
        }
        else
        {
            const int extras = d % 3 == 0 ? 90 : 0;
            const int atraso = d % 5 == 0 ? 20 : 0;
            linha["qtdhorastrab"] = hora(480 + extras - atraso);
            if (extras)
                linha["qtdhorasextras"] = hora(extras);
            if (atraso)
                linha["qtdhorasfalta"] = hora(atraso);
            const int batidas[] = {480 + atraso, 720, 780, 1020 + extras};
            for (size_t i = 0; i < 4; ++i)
            {
                linha[std::string(ESP_REALIZADO[i])] = hora(batidas[i]);
                inserir("pt_batimentos", {{"id", std::to_string(900000 + d * 10 + static_cast<int>(i))},
                                          {"idpessoa", "1"},
                                          {"numcracha", "'111'"},
                                          {"databatimento", texto},
                                          {"horabatimento", hora(batidas[i])}});
            }
        }
        inserir("pt_espelhoponto", linha);
    }
    inserir("pt_tabela_justificativas",
            {{"id", "1"}, {"acaojustificativa", "'A'"}, {"evento_dia", "'JD'"}, {"evento_hora", "'JH'"}});
    inserir("pt_tabela_justificativas", {{"id", "2"}, {"acaojustificativa", "'NHE'"}, {"evento_hora", "'JH'"}});
    inserir("pt_justificativas", {{"id", "1"},
                                  {"idpessoa", "1"},
                                  {"idjustificativa", "1"},
                                  {"dataespelhoponto", "'2024-03-12'"},
                                  {"qtdhorasabonofalta", hora(480)}});
    inserir("pt_justificativas", {{"id", "2"},
                                  {"idpessoa", "1"},
                                  {"idjustificativa", "2"},
                                  {"dataespelhoponto", "'2024-03-06'"},
                                  {"qtdhorasabonofalta", hora(30)}});

    analisarEsquema(*gConexao);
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

void calcularMes()
{
    gConexao->BeginTrans();
    TCalculoPonto calculo(*gConexao, 1, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    calculo.setColaborador(1);
    calculo.setIndividual(true);
    calculo.setGrupoBatimento("1");
    calculo.processar();
    benchmark::DoNotOptimize(calculo.getErros().size());
    gConexao->RollbackTrans();
}

void BM_MesDoColaborador_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        calcularMes();
}

void BM_MesDoColaborador_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirDesfeito(*gReproducao, gInstrucoes);
}

BENCHMARK(BM_MesDoColaborador_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MesDoColaborador_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Seguida, preparar, gInstrucoes, calcularMes,
        [](RelatorMediana& relator) {
            if (const auto r = relator.razao("MesDoColaborador", "MesDoColaborador"))
                std::cout << "mês do colaborador: " << relator.tempos["BM_MesDoColaborador_Nosso"]
                          << " ms (meta: até 20 ms); razão nosso/raw (" << gInstrucoes.size() << " instruções): " << *r
                          << "\n";
        },
        limpar);
}
