// The mirror datasets of one employee-month (the summarised form with its summary, and the full web form with the
// schedules, the overtime bands and the punch list) beside the same statements run alone on a plain libpq
// connection, their rows fetched and nothing else done. Ours: the datasets through the data layer, which prepares a
// text on its third run on the session, plans the mirror statements once for all values and sends the reads it opens
// together in one round trip. Raw: the statements the data layer's connection ran, recorded once, each text prepared
// once on the plain connection and the statements sent together sent again in one pipeline. The ratio ours/raw is
// printed. Needs the PG* variables of scripts/pg.
#include "ADOConnection.h"
#include "ADOQuery.h"
#include "Formatacao.h"
#include "LinhaTeste.h"
#include "PgBench.h"
#include "RelatorMediana.h"
#include "uConsultaEspelhoPonto.h"
#include "uEstruturaRH.h"
#include "uSchemaBanco.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace
{
const std::string ESQUEMA = "bench_espelho_" + std::to_string(getpid());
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

// March 2024 of one person: 21 weekdays of four punches, 8 h worked, every third day 1 h 30 of overtime over two
// bands and a bank credit, every fifth 20 min late with a bank debit, two justified days.
void preparar()
{
    gConexao = montarEsquemaBench(ESQUEMA);

    inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
    inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
    inserir("pt_periodos", {{"id", "10"},
                            {"idgrupobatimento", "1"},
                            {"idcompetencia", "1"},
                            {"datainicio", "'2024-03-01'"},
                            {"datafim", "'2024-03-31'"},
                            {"fechado", "'0'"},
                            {"bloqueado", "'0'"}});
    inserir("horariotrabalho", {{"id", "1"},
                                {"horario", "'Comercial'"},
                                {"horariofolga", "'0'"},
                                {"entrada", hora(480)},
                                {"saida", hora(1020)},
                                {"entrada1", hora(480)},
                                {"saida1", hora(720)},
                                {"entrada2", hora(780)},
                                {"saida2", hora(1020)}});
    inserir("pessoas", {{"id", "1"},
                        {"codigo", "'1'"},
                        {"nome", "'Pessoa'"},
                        {"cpf", "'111'"},
                        {"tipopessoa", "'F'"},
                        {"bancohoras", "'1'"},
                        {"idhorariotrabalho", "1"},
                        {"dataadmissao", "'2020-01-01'"}});
    inserir("pt_grupos_batimentos_pessoas",
            {{"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2020-01-01'"}});
    inserir("pt_periodos_pessoas", {{"idpessoa", "1"}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
    inserir("fp_eventos", {{"codigo", "'HE50'"}, {"nome", "'Hora extra 50%'"}});
    inserir("fp_eventos", {{"codigo", "'H100'"}, {"nome", "'Hora extra 100%'"}});
    inserir(
        "pt_faixas_extra",
        {{"id", "1"}, {"idgrupobatimento", "1"}, {"qtdhoras", hora(60)}, {"evento", "'HE50'"}, {"tipofaixa", "'N'"}});
    inserir(
        "pt_faixas_extra",
        {{"id", "2"}, {"idgrupobatimento", "1"}, {"qtdhoras", hora(600)}, {"evento", "'H100'"}, {"tipofaixa", "'N'"}});
    inserir("pt_tabela_justificativas", {{"id", "1"}, {"nome", "'Atestado'"}, {"acaojustificativa", "'AF'"}});
    for (int d = 1; d <= 31; ++d)
    {
        const TDateTime data = EncodeDate(2024, 3, d);
        char texto[16];
        std::snprintf(texto, sizeof texto, "'2024-03-%02d'", d);
        std::map<std::string, std::string> linha{{"idpessoa", "1"}, {"dataponto", texto}, {"prog_idhorario", "1"}};
        const int semana = DayOfWeek(data);
        if (semana != 1 && semana != 7)
        {
            const int extras = d % 3 == 0 ? 90 : 0, atraso = d % 5 == 0 ? 20 : 0;
            linha["qtdhorastrab"] = hora(480 + extras - atraso);
            if (extras)
            {
                linha["qtdhorasextras"] = hora(extras);
                linha["bh_qtdcredito"] = hora(extras);
            }
            if (atraso)
            {
                linha["qtdhorasfalta"] = hora(atraso);
                linha["bh_qtddebito"] = hora(atraso);
                linha["irregularidade"] = std::to_string(1 << 10);
            }
            const int batidas[] = {480 + atraso, 720, 780, 1020 + extras};
            for (int b : batidas)
                inserir(
                    "pt_batimentos",
                    {{"idpessoa", "1"}, {"numcracha", "'1'"}, {"databatimento", texto}, {"horabatimento", hora(b)}});
            if (d == 7 || d == 14)
                inserir("pt_justificativas", {{"idpessoa", "1"},
                                              {"idjustificativa", "1"},
                                              {"dataespelhoponto", texto},
                                              {"datacadastro", texto},
                                              {"qtdhorasabonofalta", hora(60)}});
        }
        inserir("pt_espelhoponto", linha);
    }

    gRaw = conectarRaw(ESQUEMA);
    gReproducao = std::make_unique<TReproducaoRaw>(gRaw);
}

void limpar()
{
    encerrarRaw(gRaw, ESQUEMA);
    gConexao.reset();
}

// The two forms a month's mirror is built in.
void montarEspelhos()
{
    TConsultaEspelhoPonto resumido(*gConexao);
    resumido.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    resumido.setIdPessoa(1);
    resumido.espelhoResumido() = true;
    resumido.consultarEspelhoKV9();
    TConsultaEspelhoPonto completo(*gConexao);
    completo.setPeriodo(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    completo.setIdPessoa(1);
    completo.setEmissaoCompletaWeb(true);
    completo.consultarEspelho1510();
    benchmark::DoNotOptimize(completo.getQueryEspelho1015()->RecordCount());
}

void BM_Espelho_Nosso(benchmark::State& state)
{
    for (auto _ : state)
        montarEspelhos();
}

void BM_Espelho_Raw(benchmark::State& state)
{
    for (auto _ : state)
        reproduzirBench(*gReproducao, gInstrucoes);
}

BENCHMARK(BM_Espelho_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Espelho_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return executarReplay(
        argc, argv, TOrdemBench::Seguida, preparar, gInstrucoes, montarEspelhos,
        [](RelatorMediana& relator) { imprimirRazaoReplay(relator, "Espelho", "Espelho do mês", gInstrucoes.size()); },
        limpar);
}
