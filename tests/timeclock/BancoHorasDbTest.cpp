// The hour-bank ledger and the stage that sends a day's overtime and absences to the bank, on small fixtures.
#include "CustomQuery.h"
#include "DataSet.h"
#include "Transacao.h"
#include "support/BancoHorasLidoDb.h"
#include "uBancoHoras.h"
#include "uFuncoesPonto.h"

#include <gtest/gtest.h>

namespace
{

// Two credits that agree in events, day type, validity and coefficients end up in one row; a
// differing coefficient opens another. The hour arguments add up column by column: 3:00 + 1:30
// gives 4.50, while the third argument, 2:00 + 1:00, gives 3.00.
TEST_F(BancoHorasLidoDb, creditsOfOneKindAddUpAndDebitsAreNegative)
{
    cenario();
    TBancoHoras bh(*c, dia(1), dia(31), 1);
    const TDateTime validade = dia(30);
    EXPECT_TRUE(
        bh.creditar(1, dia(4), validade, horas(3), horas(3), horas(2), "HE50", "BHC", tdNormal, false, 1.5, 1.5, 0));
    EXPECT_TRUE(bh.creditar(1, dia(4), validade, horas(1, 30), horas(1, 30), horas(1), "HE50", "BHC", tdNormal, false,
                            1.5, 1.5, 0));
    // Another coefficient is another row.
    EXPECT_TRUE(
        bh.creditar(1, dia(4), validade, horas(1), horas(1), horas(1), "HE50", "BHC", tdNormal, false, 1, 1, 0));
    // The caller passes debit hours as a positive amount; the ledger stores them negated, so 2:00
    // becomes -2.00.
    EXPECT_TRUE(bh.debitar(1, dia(5), validade, horas(2), "BHD", tdNormal, false, 0));
    EXPECT_EQ(movimentos(), "C:4.50:3.00:1.5:0 C:1.00:1.00:1.0:0 D:-2.00:-2.00:1.0:0");
    // A credit keeps both events, the one it came from (HE50) in eventoentrada and the bank's own
    // (BHC) in evento. A debit has a single event, which fills both columns.
    EXPECT_EQ(um("select string_agg( coalesce( evento, '-' ) || ':' || coalesce( eventoentrada, '-' ) || ':' || "
                 "tipodia || ':' || to_char( datavalidade, 'YYYY-MM-DD' ) || ':' || round( qtdhorassaida, 2 ), ' ' "
                 "order by id ) from pt_bh_movimentacoes"),
              "BHC:HE50:N:2024-03-30:4.50 BHC:HE50:N:2024-03-30:1.00 BHD:BHD:N:2024-03-30:-2.00");
    EXPECT_TRUE(bh.getErros().empty());
}

// The last argument of creditar names the movement being corrected, 0 for an ordinary booking. It
// decides whether hours may be added to an existing row or must get a row of their own.
TEST_F(BancoHorasLidoDb, paidRowsAreNotToppedUpAndCorrectionsAreRowsOfTheirOwn)
{
    cenario();
    movimento(900001, "2024-03-04", "C", "2", "pago");
    TBancoHoras bh(*c, dia(1), dia(31), 1);
    // The paid 2 h of the same day and event stay as they are: this credit opens a new row of 1 h
    // and the next one raises that row to 2 h.
    EXPECT_TRUE(bh.creditar(1, dia(4), dia(30), horas(1), horas(1), horas(1), "BHC", "BHC", tdNormal, false, 1, 1, 0));
    EXPECT_TRUE(bh.creditar(1, dia(4), dia(30), horas(1), horas(1), horas(1), "BHC", "BHC", tdNormal, false, 1, 1, 0));
    // With 900001 as origin nothing is merged. The two identical calls leave two rows of 1 h, each
    // with 4 as the last figure of movimentos().
    EXPECT_TRUE(
        bh.creditar(1, dia(4), dia(30), horas(1), horas(1), horas(1), "BHC", "BHC", tdNormal, false, 1, 1, 900001));
    EXPECT_TRUE(
        bh.creditar(1, dia(4), dia(30), horas(1), horas(1), horas(1), "BHC", "BHC", tdNormal, false, 1, 1, 900001));
    // The paid fixture row has the highest id, so it comes last.
    EXPECT_EQ(movimentos(), "C:2.00:2.00:1.0:0 C:1.00:1.00:1.0:4 C:1.00:1.00:1.0:4 C:2.00:2.00:1.0:0");
    EXPECT_EQ(um("select count(*) from pt_bh_movimentacoes where id_registroorigem = 900001"), "2");
    // The result is in hours and counts the paid row alone: 2, although the day now holds 6 h of
    // credit in four rows.
    EXPECT_DOUBLE_EQ(bh.getPagamento(1, dia(4), "C"), 2);
}

// A booking on a day no bank covers returns false and writes no row. The warnings depend on the
// whole run: one general line if no day had a bank, otherwise one line for each day without one.
TEST_F(BancoHorasLidoDb, aDayWithoutAnOpenBankIsCountedAndReported)
{
    cenario();
    TBancoHoras bh(*c, EncodeDate(2023, 12, 1), EncodeDate(2023, 12, 31), 1);
    EXPECT_FALSE(bh.creditar(1, EncodeDate(2023, 12, 4), dia(30), horas(1), horas(1), horas(1), "BHC", "BHC", tdNormal,
                             false, 1, 1, 0));
    EXPECT_EQ(movimentos(), "");
    EXPECT_EQ(bh.getAdvertencias(), std::vector<std::string>{"Nenhum banco de horas aberto para processamento"});
    // Once a day had a bank, the days without one are listed.
    TBancoHoras periodo(*c, EncodeDate(2023, 12, 31), dia(1), 1);
    // This refusal comes before the successful booking, yet the warning read at the end names its
    // date, so the wording can't be settled at the moment a booking is refused.
    EXPECT_FALSE(periodo.debitar(1, EncodeDate(2023, 12, 31), dia(30), horas(1), "BHD", tdNormal, false, 0));
    EXPECT_TRUE(periodo.debitar(1, dia(1), dia(30), horas(1), "BHD", tdNormal, false, 0));
    EXPECT_EQ(periodo.getAdvertencias(),
              std::vector<std::string>{"Nenhum banco de horas aberto para o dia 31/12/2023"});
    // Outside the ledger's period the row is still written, with an error line.
    EXPECT_TRUE(periodo.debitar(1, dia(2), dia(30), horas(1), "BHD", tdNormal, false, 0));
    EXPECT_EQ(periodo.getErros(), std::vector<std::string>{"Data do banco de horas fora do intervalo determinado"});
}

// Of the 13 h credited on 4 March only the 5 h and 4 h rows may be reduced; the "manual" row of 1
// h and the "processo" row of 3 h have to come through unchanged.
TEST_F(BancoHorasLidoDb, hoursComeBackOutOfTheAutomaticRowsOnly)
{
    cenario();
    movimento(900001, "2024-03-04", "C", "1", "manual");
    movimento(900002, "2024-03-04", "C", "5");
    movimento(900003, "2024-03-04", "C", "4");
    movimento(900004, "2024-03-04", "C", "3", "processo");
    movimento(900005, "2024-03-05", "C", "5");
    movimento(900006, "2024-03-06", "D", "-4");
    TBancoHoras bh(*c, dia(1), dia(31), 1);

    TDateTime ponderadas;
    // With true as the last argument the call only works out what it would take: the hours and
    // weighted hours are returned, but the rows below still show their full amounts.
    EXPECT_EQ(HHMM(bh.removerCredito(1, dia(4), horas(7), ponderadas, true)), horas(7));
    EXPECT_EQ(HHMM(ponderadas), horas(7));
    EXPECT_EQ(movimentos(), "C:1.00:1.00:1.0:0 C:5.00:5.00:1.0:0 C:4.00:4.00:1.0:0 C:3.00:3.00:1.0:0 "
                            "C:5.00:5.00:1.0:0 D:-4.00:-4.00:1.0:0");

    // The weighted hours are added to whatever the variable already holds, so it is reset here.
    // Without this the total below would include the 7 h of the trial call and come to 17 h
    // instead of 10 h.
    ponderadas = TDateTime(0);
    // 7 h out of 5 + 4 uses up one row, which disappears, and leaves 2 h in the other.
    EXPECT_EQ(HHMM(bh.removerCredito(1, dia(4), horas(7), ponderadas, false)), horas(7));
    EXPECT_EQ(HHMM(bh.removerCredito(1, dia(5), horas(3), ponderadas, false)), horas(3));
    EXPECT_EQ(HHMM(ponderadas), horas(10));
    // The hours to remove are positive for debits too, and they move the row towards zero: -4.00
    // plus 1:30 leaves -2.50.
    EXPECT_EQ(HHMM(bh.removerDebito(1, dia(6), horas(1, 30))), horas(1, 30));
    EXPECT_EQ(movimentos(), "C:1.00:1.00:1.0:0 C:2.00:2.00:1.0:0 C:3.00:3.00:1.0:0 C:2.00:2.00:1.0:0 "
                            "D:-2.50:-2.50:1.0:0");
    // Nothing left to take on the day.
    EXPECT_EQ(HHMM(bh.removerDebito(1, dia(7), horas(1))), TDateTime(0));
}

// An error inside the compensation is not thrown to the caller but handed over as text in the
// vector. The second half repeats the call on repaired data to show that the same connection can
// still compensate.
TEST_F(BancoHorasLidoDb, aFailingCompensationUndoesOnlyItselfAndReportsTheError)
{
    cenario();
    movimento(900001, "2024-03-04", "C", "2");
    // An exit coefficient of 0 makes the package divide by zero.
    c->Execute("update pt_bh_movimentacoes set coeficientesaida = 0 where id = 900001");
    std::vector<std::string> erros;
    TBancoHoras::processarCompensacoes(*c, tcPorPessoa, 1, 1, &erros);
    ASSERT_EQ(erros.size(), 1u);
    // rfind with position 0 tests for a prefix. The text after the colon isn't compared.
    EXPECT_EQ(erros[0].rfind("Erro ao executar procedure PCK_KV9_PONTO.compensarBH: ", 0), 0u) << erros[0];
    // The caller's transaction goes on.
    EXPECT_EQ(um("select count(*) from pt_bh_movimentacoes"), "1");

    c->Execute("update pt_bh_movimentacoes set coeficientesaida = 1 where id = 900001");
    movimento(900002, "2024-03-05", "D", "-1.5");
    // Emptied so that the check after the second call can't be answered by the message of the
    // first.
    erros.clear();
    TBancoHoras::processarCompensacoes(*c, tcPorPessoa, 1, 1, &erros);
    EXPECT_TRUE(erros.empty());
    // 2 h of credit against 1.5 h of debit: only the smaller amount can be compensated, so 1.50 is
    // recorded and half an hour of credit is left.
    EXPECT_EQ(um("select round( sum( qtdhoras ), 2 ) from pt_bh_compensacoes"), "1.50");
}

// One day sent to the bank: the settings that differ from the fixture's defaults and what must
// come out. The maps go from column name to SQL text, so string and date values carry their own
// quotes and null is written as "null".
struct TDiaBanco
{
    const char* nome;
    std::map<std::string, std::string> regras;   // bank columns
    std::map<std::string, std::string> diaPonto; // mirror columns
    const char* movimentos;                      // expected, as movimentos() gives them
    const char* resultado;                       // the day row afterwards: "credit/real/debit/overtime/absence"
    const char* advertencia;                     // a warning expected among the run's ("" none)
    // Last in the struct so that a case can leave it out. The default lies half an hour below the
    // 10 h limit used by one of the cases.
    const char* saldo = "9.5";                   // the opening balance, centesimal
};

class BancoHorasDiaLidoDb : public BancoHorasLidoDb, public testing::WithParamInterface<TDiaBanco>
{
protected:
    // Runs the stage and reads the day's mirror row back as five times joined by slashes. A null
    // column shows as "-", which keeps "nothing booked" apart from "00:00".
    std::string aplicar(TBancoTeste& b)
    {
        processarDias(b);
        const auto hora = [](const char* coluna) {
            return std::string("coalesce( to_char( ") + coluna + ", 'HH24:MI' ), '-' )";
        };
        return um("select " + hora("bh_qtdcredito") + " || '/' || " + hora("bh_qtdcreditoreal") + " || '/' || " +
                  hora("bh_qtddebito") + " || '/' || " + hora("qtdhorasextras") + " || '/' || " +
                  hora("qtdhorasfalta") + " from pt_espelhoponto where id = 900001");
    }
};

// Each case books against three "normal" bands of 1 h, 1 h and 10 h, taken in that order, so the
// number of expected movements also shows how the credit was split: 2 h become two rows of 1 h.
TEST_P(BancoHorasDiaLidoDb, sendsTheDayToTheBank)
{
    const TDiaBanco& caso = GetParam();
    cenario(caso.regras);
    faixa(900001, "01:00", "HE1");
    faixa(900002, "01:00", "HE2");
    faixa(900003, "10:00", "HE3");
    faixa(900004, "10:00", "HE3", "F");
    // An opening balance from before the period: 9.5 h.
    movimento(900010, "2023-12-10", "C", caso.saldo);
    std::map<std::string, std::string> linha = {{"id", "900001"},
                                                {"idpessoa", "1"},
                                                {"dataponto", "'2024-03-04'"},
                                                {"prog_idhorario", "1"},
                                                {"cargahoraria", "'1899-12-30 08:00'"},
                                                {"qtdhorastrab", "'1899-12-30 08:00'"}};
    // The case's columns replace the defaults above or add to them, so a case can also blank one,
    // such as qtdhorastrab with null for a day without work.
    for (const auto& [k, v] : caso.diaPonto)
        linha[k] = v;
    inserir("pt_espelhoponto", linha);
    // The holiday is created only for cases whose day refers to it by idferiado.
    if (linha.count("idferiado"))
        inserir("tabela_feriados", {{"id", "1"}});

    TBancoTeste b(*c);
    EXPECT_EQ(aplicar(b), caso.resultado);
    // Rows the test inserts have ids from 900001 up, so the id filter leaves just what the run
    // booked, in order of booking. Each is type, decimal hours and acertosaldo; no rows at all
    // give an empty string rather than null.
    EXPECT_EQ(um("select coalesce( string_agg( tipomovimentacao || ':' || round( qtdhoras, 2 ) || ':' || "
                 "acertosaldo, ' ' order by id ), '' ) from pt_bh_movimentacoes where id <> 900010 and id < 900000"),
              caso.movimentos);
    // An empty text skips the check; it doesn't assert that the run gave no warnings.
    if (*caso.advertencia)
    {
        const auto a = textosCritica(b.getAdvertencias());
        EXPECT_NE(std::find(a.begin(), a.end(), caso.advertencia), a.end()) << caso.advertencia;
    }
}

// Has to stay above casos: both are built at start-up in the order they are defined, and casos
// copies this text.
const std::string OITO = "'1899-12-30 08:00'";
// What doesn't go to the bank stays on the day. A cap of 2 h on 3 h leaves 1 h of overtime; 50% of
// 1:30 sends 0:45. With 9.5 h in the bank and a limit of 10, only 0:30 fits and the other bands
// are not tried, leaving 2:30. With -7 h and a negative limit of 8, 1 h of the 2 h absence is
// debited. An unsent whole-day absence also holds back that day's hour of overtime. A debit of
// 0:20 is stored as -0.33.
TDiaBanco casos[] = {
    {"hoursModeCapsTheOvertime",
     {{"bh_formaenvio_extra", "'H'"}, {"bh_extra_qtdhoras", "2"}},
     {{"qtdhorasextras", "'1899-12-30 03:00'"}},
     "C:1.00:0 C:1.00:0",
     "02:00/02:00/-/01:00/-",
     ""},
    {"percentageModeSendsHalf",
     {{"bh_formaenvio_extra", "'P'"}, {"bh_extra_percentual", "50"}},
     {{"qtdhorasextras", "'1899-12-30 01:30'"}},
     "C:0.75:0",
     "00:45/00:45/-/00:45/-",
     ""},
    {"positiveLimitCutsTheFirstBandAndStops",
     {{"bh_limitehoras", "10"}},
     {{"qtdhorasextras", "'1899-12-30 03:00'"}},
     "C:0.50:0",
     "00:30/00:30/-/02:30/-",
     "Atingido o limite de horas positivas permitidas no banco de horas ( 10h )"},
    {"negativeLimitCutsTheDebit",
     {{"bh_limitehorasnegativas", "8"}},
     {{"qtdhorasfalta", "'1899-12-30 02:00'"}},
     "D:-1.00:0",
     "-/-/01:00/-/01:00",
     "Atingido o limite de horas negativas permitidas no banco de horas ( 8h )",
     "-7"},
    {"wholeDayAbsenceNotSentAutomaticallyStopsTheDay",
     {{"bh_enviar_faltas_auto", "'0'"}},
     {{"qtdhorastrab", "null"}, {"qtdhorasfalta", OITO}, {"qtdhorasextras", "'1899-12-30 01:00'"}},
     "",
     "-/-/-/01:00/08:00",
     ""},
    {"lateArrivalGoesToTheBank", {}, {{"qtdhorasfalta", "'1899-12-30 00:20'"}}, "D:-0.33:0", "-/-/00:20/-/-", ""},
    {"holidayWithoutScheduleIsAnException",
     {{"bh_excecao_feriados", "'1'"}},
     {{"idferiado", "1"}, {"prog_idhorario", "0"}, {"qtdhorasextras", "'1899-12-30 01:00'"}},
     "",
     "-/-/-/01:00/-",
     ""},
    {"holidayWithScheduleSendsWhenOnlyDaysWithoutScheduleAreExceptions",
     {{"bh_excecao_feriados", "'1'"}, {"bh_excecao_semhorario", "'1'"}},
     {{"idferiado", "1"}, {"qtdhorasextras", "'1899-12-30 01:00'"}},
     "C:1.00:0",
     "01:00/01:00/-/-/-",
     ""},
    {"bankWithoutCreditEventTakesNoOvertime",
     {{"bh_eventocredito", "null"}},
     {{"qtdhorasextras", "'1899-12-30 01:00'"}},
     "",
     "-/-/-/01:00/-",
     ""},
};
// The case name becomes part of the test's name, so GoogleTest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Casos, BancoHorasDiaLidoDb, testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// A day whose credit was already paid isn't booked again: the run compares what the day is worth
// now with what was paid and books only the difference, as a movement pointing back to the paid
// one. A single 10 h band keeps each day to one movement.
TEST_F(BancoHorasLidoDb, aPaidDayIsCorrectedByTheDifference)
{
    cenario();
    faixa(900001, "10:00", "HE1");
    // 2 h of overtime credited and paid on each of three days; now the days have 2 h, 3 h and none.
    int id = 900020;
    // The ids follow the days, 900020 for 4 March to 900022 for 6 March; the origins expected
    // below rely on that.
    for (const char* d : {"2024-03-04", "2024-03-05", "2024-03-06"})
        movimento(id++, d, "C", "2", "pago");
    const auto diaPonto = [&](const char* idDia, const char* data, const char* extras) {
        inserir("pt_espelhoponto", {{"id", idDia},
                                    {"idpessoa", "1"},
                                    {"dataponto", data},
                                    {"prog_idhorario", "1"},
                                    {"cargahoraria", "'1899-12-30 08:00'"},
                                    {"qtdhorastrab", "'1899-12-30 08:00'"},
                                    {"qtdhorasextras", extras},
                                    {"irregularidade", "0"}});
    };
    diaPonto("900001", "'2024-03-04'", "'1899-12-30 02:00'");
    diaPonto("900002", "'2024-03-05'", "'1899-12-30 03:00'");
    diaPonto("900003", "'2024-03-06'", "null");

    TBancoTeste b(*c);
    processarDias(b);
    // 4 March is unchanged at 2 h and gets no row. 5 March went from 2 h to 3 h, a credit of 1.00
    // from 900021; 6 March went from 2 h to none, a debit of -2.00 from 900022.
    EXPECT_EQ(um("select string_agg( tipomovimentacao || ':' || round( qtdhoras, 2 ) || ':' || acertosaldo || ':' || "
                 "id_registroorigem, ' ' order by id ) from pt_bh_movimentacoes where id < 900000"),
              "C:1.00:4:900021 D:-2.00:4:900022");
    // The mirror shows the day's full credit, 03:00 on 5 March, and not the 1 h difference. The
    // irregularity is set on the two days that needed a correction and stays 0 on the one that
    // matched.
    EXPECT_EQ(um("select string_agg( id || ':' || coalesce( to_char( bh_qtdcredito, 'HH24:MI' ), '-' ) || ':' || "
                 "irregularidade, ' ' order by id ) from pt_espelhoponto"),
              "900001:02:00:0 900002:03:00:16777216 900003:-:16777216");
    const auto a = textosCritica(b.getAdvertencias());
    // Three days have payments, but the general warning is given once for the run.
    EXPECT_EQ(std::count(a.begin(), a.end(), "Existem pagamentos no banco de horas para o período atual"), 1);
    EXPECT_NE(std::find(a.begin(), a.end(), "Lançada irregularidade de diferença para dia pago em 05/03/2024"),
              a.end());
}
} // namespace

namespace
{
// Of the five movements only 900001 goes: it is automatic, lies in March and is neither paid nor
// compensated. The others are each kept for a different reason: manual, paid, dated before the
// period, or carrying a compensation date.
TEST_F(BancoHorasLidoDb, aRunBooksItsDaysAfreshKeepingManualPaidAndOlderMovements)
{
    cenario();
    periodoDeMarco();
    movimento(900001, "2024-03-04", "C", "1");
    movimento(900002, "2024-03-04", "C", "1", "manual");
    movimento(900003, "2024-03-05", "C", "1", "pago");
    movimento(900004, "2024-02-20", "C", "1");
    movimento(900005, "2024-03-06", "D", "-1");
    // The compensation date is all that sets this March debit apart from an ordinary automatic
    // movement, and it is enough to keep the row.
    c->Execute("update pt_bh_movimentacoes set datacompensacao = '2024-03-07' where id = 900005");
    // The two links differ in which side lies in March: here the compensated movement, in the next
    // one the compensating one. Both links must go, although the movements they join remain.
    inserir("pt_bh_compensacoes", {{"idcompensado", "900003"}, {"idcompensando", "900004"}, {"qtdhoras", "1"}});
    inserir("pt_bh_compensacoes", {{"idcompensado", "900004"}, {"idcompensando", "900002"}, {"qtdhoras", "1"}});

    TBancoTeste b(*c);
    b.setIdPeriodo(900001);
    b.setColaborador(1);
    b.setPeriodo(dia(1), dia(31));
    // Loading the queries is what clears the earlier bookings; no day is processed in this test.
    // Person, period and dates have to be set before it, since they bound what is deleted.
    b.carregarConsultas();
    EXPECT_EQ(um("select string_agg( id::text, ' ' order by id ) from pt_bh_movimentacoes"),
              "900002 900003 900004 900005");
    EXPECT_EQ(um("select count(*) from pt_bh_compensacoes"), "0");
}
} // namespace

namespace
{
TEST_F(BancoHorasLidoDb, aFailingRunLeavesNothingOnceTheCallerRollsBack)
{
    cenario();
    periodoDeMarco();
    // The band pays through an event the payroll does not have, so booking the day's credit fails.
    inserir("pt_faixas_extra", {{"id", "900001"},
                                {"idgrupobatimento", "1"},
                                {"tipofaixa", "'N'"},
                                {"qtdhoras", "'1899-12-30 10:00'"},
                                {"evento", "'HE1'"},
                                {"evento_pagto", "'ZZZ'"},
                                {"coeficientehe", "1"},
                                {"coeficientehepagto", "1"},
                                {"utilizahenoturna", "'0'"}});
    movimento(900001, "2024-03-05", "C", "1"); // an automatic movement the run deletes first
    inserir("pt_espelhoponto", {{"id", "900001"},
                                {"idpessoa", "1"},
                                {"dataponto", "'2024-03-04'"},
                                {"prog_idhorario", "1"},
                                {"cargahoraria", "'1899-12-30 08:00'"},
                                {"qtdhorastrab", "'1899-12-30 10:00'"},
                                {"qtdhorasextras", "'1899-12-30 02:00'"}});
    {
        // Declared before the stage, so it is destroyed after it. EXPECT_THROW catches the
        // exception inside this block, and leaving the block without a commit is what rolls the
        // run back.
        TTransacao execucao(*c);
        TBancoTeste b(*c);
        b.setIdPeriodo(900001);
        EXPECT_THROW(processarDias(b), EDatabaseError);
    }
    // The movement deleted at the start of the run is there again, and no credit of the failed day
    // remains beside it.
    EXPECT_EQ(um("select string_agg( id::text, ' ' ) from pt_bh_movimentacoes"), "900001");
    EXPECT_EQ(um("select coalesce( to_char( qtdhorasextras, 'HH24:MI' ), '-' ) || '/' || coalesce( to_char( "
                 "bh_qtdcredito, 'HH24:MI' ), '-' ) from pt_espelhoponto"),
              "02:00/-");
}
} // namespace

namespace
{
// Balances hand-summed from the rows below, in minutes: person 1 has 195 - 330 + 120 booked before March and 120 of
// it paid in February, so he opens at -135; March books 90 + 24 of credit and -45 of debit, and 24 more is paid.
TEST_F(BancoHorasLidoDb, balancesAreTheLedgerRowsSummedToTheMinute)
{
    cenario();
    movimento(900001, "2024-01-15", "C", "3.25");
    movimento(900002, "2024-02-10", "D", "-5.5");
    movimento(900003, "2024-01-20", "C", "2");
    c->Execute("update pt_bh_movimentacoes set datapagamento = '2024-02-20', qtdhoraspagas = 2 where id = 900003");
    movimento(900004, "2024-02-12", "C", "4");
    // Compensated before March, so its 4 h count in no balance; with them the opening would be 105
    // instead of -135.
    c->Execute("update pt_bh_movimentacoes set datacompensacao = '2024-02-13' where id = 900004");
    movimento(900005, "2024-03-04", "C", "1.5");
    movimento(900006, "2024-03-05", "D", "-0.75");
    movimento(900007, "2024-03-06", "C", "0.4");
    // Credited and paid inside March: these 24 minutes are part of the credit (90 + 24 = 114) and
    // of the payments, and cancel out in the current balance.
    c->Execute("update pt_bh_movimentacoes set datapagamento = '2024-03-25', qtdhoraspagas = 0.4 where id = 900007");
    // Person 2 has no admission date; person 3 has no movements.
    inserir("pessoas", {{"id", "2"}, {"codigo", "'2'"}, {"tipopessoa", "'F'"}, {"idsindicato", "1"}});
    inserir("pessoas", {{"id", "3"},
                        {"codigo", "'3'"},
                        {"tipopessoa", "'F'"},
                        {"idsindicato", "1"},
                        {"dataadmissao", "'2020-01-01'"}});
    inserir("pt_bh_movimentacoes", {{"id", "900010"},
                                    {"idpessoa", "2"},
                                    {"idbancohoras", "1"},
                                    {"databanco", "'2024-02-01'"},
                                    {"tipomovimentacao", "'C'"},
                                    {"qtdhoras", "1.25"},
                                    {"tipodia", "'N'"}});

    // A ledger opened for person 0 covers everyone, so it must give each person the same figures
    // as a ledger opened for that person alone. All amounts are in minutes.
    struct Caso
    {
        int idPessoaLedger, idPessoa;
        double anteriorBH, anterior, credito, debito, pagamento, atual;
    };
    // For person 1 the payments, 144, include the 120 paid in February, which the opening balance
    // has already taken off. The current balance therefore subtracts only March's 24: -135 + 114 -
    // 45 - 24 = -90. Person 3, without movements, gets zeros and no error.
    const Caso casos[] = {{1, 1, -135, -135, 114, -45, 144, -90},
                          {0, 1, -135, -135, 114, -45, 144, -90},
                          {2, 2, 75, 75, 0, 0, 0, 75},
                          {0, 2, 75, 75, 0, 0, 0, 75},
                          {0, 3, 0, 0, 0, 0, 0, 0},
                          {3, 3, 0, 0, 0, 0, 0, 0}};
    for (const Caso& k : casos)
    {
        TBancoHoras bh(*c, dia(1), dia(31), k.idPessoaLedger);
        const std::string onde = std::to_string(k.idPessoaLedger) + "/" + std::to_string(k.idPessoa);
        EXPECT_DOUBLE_EQ(bh.getSaldoAnteriorBH(1, k.idPessoa), k.anteriorBH) << onde;
        EXPECT_DOUBLE_EQ(bh.getSaldoAnterior(k.idPessoa), k.anterior) << onde;
        EXPECT_DOUBLE_EQ(bh.getCredito(k.idPessoa), k.credito) << onde;
        EXPECT_DOUBLE_EQ(bh.getDebito(k.idPessoa), k.debito) << onde;
        EXPECT_DOUBLE_EQ(bh.getSaldoPagamento(k.idPessoa), k.pagamento) << onde;
        EXPECT_DOUBLE_EQ(bh.getSaldoAtual(k.idPessoa), k.atual) << onde;
    }

    // The summary is a snapshot: bookings made afterwards do not move it.
    TBancoHoras bh(*c, dia(1), dia(31), 1);
    // The booking precedes the first read of this ledger's figures, yet the credit stays at 114
    // and not 174, so the summary can't be put off until a getter asks for it.
    EXPECT_TRUE(bh.creditar(1, dia(7), dia(30), horas(1), horas(1), horas(1), "BHC", "BHC", tdNormal, false, 1, 1, 0));
    EXPECT_DOUBLE_EQ(bh.getCredito(1), 114);
    EXPECT_EQ(bh.getBhView().RecordCount(), 1);

    // The bank stage carries the opening balance into the days in centesimal hours.
    TBancoTeste b(*c);
    b.setColaborador(1);
    b.setPeriodo(dia(1), dia(31));
    b.carregarConsultas();
    b.setPessoaProc(1);
    // The ledger's opening balance is in minutes and the stage's in hours: -135 / 60 = -2.25.
    EXPECT_DOUBLE_EQ(b.saldoDoBanco(1), -2.25);
}
} // namespace
