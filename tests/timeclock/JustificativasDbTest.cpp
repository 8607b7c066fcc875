// Justifications applied to a calculated day, with and without the hour bank.
#include "CustomQuery.h"
#include "DataSet.h"
#include "support/BancoHorasLidoDb.h"
#include "uCalculoJustificativas.h"
#include "uFuncoesPonto.h"

#include <gtest/gtest.h>

namespace
{
// The rows of casosJustificativa fill these members by position, so a new member or another order
// changes the meaning of every row. Only regras has a default and may be left out.
struct TCasoJustificativa
{
    const char* nome;
    bool banco;                                                      // the person takes part in the bank
    std::map<std::string, std::string> dia;                          // mirror columns of 2024-03-04, times as "hh:mm"
    std::vector<std::pair<const char*, const char*>> justificativas; // action and hours
    // faltas and extras go unchanged to both processarBancoHoras and processarJustificativas. True
    // and false make the day pass, false and true the monthly pass, and both true run the two in
    // one go.
    bool faltas;
    bool extras;
    // A dash stands for a null column or an empty set, so "00:00" and "-" are different results.
    // In partialExcuse, 05:00 of absence less 02:00 excused reads "03:00/-/-/-/-/10,19": code 8
    // gives way to 10, and 19 is added.
    const char* resultado;  // "absence/overtime/credit/real credit/debit/irregularities" afterwards
    // Written as "code=total" in code order. A justification that moves no hours still counts its
    // day: CBH for a person outside the bank gives "JD=1.00" and no JH.
    const char* eventos;    // the written events
    // Written as "type:hours" in id order, with debits negative, as in "D:-3.00"; an empty string
    // means the bank was not touched.
    const char* movimentos; // the bank's rows afterwards
    // The values are pasted into SQL as they stand, so a text value carries its own quotes, as in
    // "'0'".
    std::map<std::string, std::string> regras = {}; // bank columns
};

// The parameter comes in through WithParamInterface because the base fixture is also used directly
// by the plain TEST_F tests below, which do without these helpers.
class JustificativasLidoDb : public BancoHorasLidoDb, public testing::WithParamInterface<TCasoJustificativa>
{
protected:
    // A justification type per action, each with the day event "JD" (in days) and the hour event "JH".
    void tipos()
    {
        inserir("fp_eventos", {{"codigo", "'JD'"}, {"referencia", "'D'"}});
        inserir("fp_eventos", {{"codigo", "'JH'"}, {"referencia", "'H'"}});
        // The ids run on from 900001 in the order of this list. idTipo() works the id out again
        // from its own copy of the list, so both must keep the same actions in the same order.
        int id = 900001;
        for (const char* acao : {"A", "AF", "CBH", "DBH", "D", "NHE", "PHE"})
            inserir("pt_tabela_justificativas", {{"id", std::to_string(id++)},
                                                 {"acaojustificativa", std::string("'") + acao + "'"},
                                                 {"evento_dia", "'JD'"},
                                                 {"evento_hora", "'JH'"}});
    }
    // The position in the list gives the id: "A" is 900001 and "CBH", the third, 900003. An action
    // that is not listed gives 900008, which tipos() does not insert.
    int idTipo(const std::string& acao)
    {
        const std::vector<std::string> acoes = {"A", "AF", "CBH", "DBH", "D", "NHE", "PHE"};
        return 900001 + static_cast<int>(std::find(acoes.begin(), acoes.end(), acao) - acoes.begin());
    }
    // The hours are stored as a time on 1899-12-30, day zero of TDateTime, so that the value read
    // back is a pure duration. Person and day are fixed to match the one mirror row of the test.
    void justificativa(int id, const std::string& acao, const std::string& horas)
    {
        inserir("pt_justificativas", {{"id", std::to_string(id)},
                                      {"idpessoa", "1"},
                                      {"idjustificativa", std::to_string(idTipo(acao))},
                                      {"dataespelhoponto", "'2024-03-04'"},
                                      {"qtdhorasabonofalta", "'1899-12-30 " + horas + "'"}});
    }
};

TEST_P(JustificativasLidoDb, appliesTheDaysJustifications)
{
    const TCasoJustificativa& caso = GetParam();
    std::map<std::string, std::string> regras = caso.regras;
    // emplace adds the column only when the case has not set it, so a case can still bring its own
    // value.
    regras.emplace("bh_limitar_faltas", "'0'");
    cenario(regras);
    // Cases inside the bank rely on the person as cenario() leaves him. The flag is cleared before
    // the calculation object exists, so that its queries already find the changed person.
    if (!caso.banco)
        c->Execute("update pessoas set bancohoras = '0' where id = 1");
    periodoDeMarco();
    faixa(900001, "10:00", "HE1");
    tipos();
    std::map<std::string, std::string> linha = {{"id", "900001"},
                                                {"idpessoa", "1"},
                                                {"dataponto", "'2024-03-04'"},
                                                {"prog_idhorario", "1"},
                                                {"cargahoraria", "'1899-12-30 08:00'"},
                                                {"irregularidade", "0"}};
    // The irregularity set and an explicit null go into the SQL bare; the other columns are
    // wrapped as a time on day zero. A case may also replace one of the defaults above, such as
    // the set of 0.
    for (const auto& [k, v] : caso.dia)
        linha[k] = k == "irregularidade" || v == "null" ? v : "'1899-12-30 " + v + "'";
    inserir("pt_espelhoponto", linha);
    int id = 900001;
    for (const auto& [acao, h] : caso.justificativas)
        justificativa(id++, acao, h);

    // The tests here keep one order of calls: the employee, then the queries, then the person
    // being processed, and only then the mirror rows from getEspelho().
    TCalculoJustificativas j(*c, 900001, dia(1), dia(31));
    j.setColaborador(1);
    j.carregarConsultas();
    j.setPessoaProc(1);
    TExADOQuery& esp = *j.getEspelho();
    for (esp.First(); !esp.Eof(); esp.Next())
    {
        // The two steps below change fields of the current mirror row, so it must be in edit mode
        // before them and posted after them.
        esp.Edit();
        // The bank goes first, because a justification may take back what the bank has just taken.
        // With 02:00 of absence and an excuse of 03:00, the debit is gone afterwards and no
        // absence is left.
        if (j.getParticipaBH())
            j.processarBancoHoras(caso.faltas, caso.extras);
        // The hours that count stop at what the day has: a DBH of 04:00 on an absence of 03:00
        // gives "JH=3.00" and a bank row of "D:-3.00".
        j.processarJustificativas(caso.faltas, caso.extras);
        esp.Post();
    }
    // The events are totals over the days and reach pt_calculado here, so this call comes after
    // the loop.
    j.gravarEventos();

    const auto hora = [](const char* coluna) {
        return std::string("coalesce( to_char( ") + coluna + ", 'HH24:MI' ), '-' )";
    };
    // The set is unpacked into its bit numbers, lowest first: 288, which is 256 + 32, would read
    // "5,8". A null set matches no bit and shows as a dash.
    EXPECT_EQ(um("select " + hora("qtdhorasfalta") + " || '/' || " + hora("qtdhorasextras") + " || '/' || " +
                 hora("bh_qtdcredito") + " || '/' || " + hora("bh_qtdcreditoreal") + " || '/' || " +
                 hora("bh_qtddebito") +
                 " || '/' || ( select coalesce( string_agg( b::text, ',' order by b ), '-' ) from generate_series( 0, "
                 "31 ) b where ( irregularidade::bigint >> b ) & 1 = 1 ) from pt_espelhoponto where id = 900001"),
              caso.resultado);
    EXPECT_EQ(um("select coalesce( string_agg( trim( evento ) || '=' || valor, ' ' order by evento ), '' ) from "
                 "pt_calculado where idpessoa = 1"),
              caso.eventos);
    EXPECT_EQ(
        um("select coalesce( string_agg( tipomovimentacao || ':' || round( qtdhoras, 2 ), ' ' order by id ), '' ) "
           "from pt_bh_movimentacoes"),
        caso.movimentos);
}

// Bits: 8 absence, 10 partial absence, 5 lateness, 9 overtime; their justified codes 19, 21, 16, 20.
TCasoJustificativa casosJustificativa[] = {
    {"excuseOfAWholeDayAbsence",
     false,
     {{"qtdhorasfalta", "08:00"}, {"irregularidade", std::to_string((1 << 8) | (1 << 5))}},
     {{"A", "08:00"}},
     true,
     true,
     "-/-/-/-/-/16,19",
     "JD=1.00 JH=8.00",
     ""},
    {"partialExcuse",
     false,
     {{"qtdhorastrab", "03:00"}, {"qtdhorasfalta", "05:00"}, {"irregularidade", std::to_string(1 << 8)}},
     {{"A", "02:00"}},
     true,
     true,
     "03:00/-/-/-/-/10,19",
     "JD=1.00 JH=2.00",
     ""},
    {"partialExcuseWithoutAbsenceCodeKeepsTheSet",
     false,
     {{"qtdhorastrab", "03:00"}, {"qtdhorasfalta", "05:00"}},
     {{"A", "02:00"}},
     true,
     true,
     "03:00/-/-/-/-/-",
     "JD=1.00 JH=2.00",
     ""},
    {"excuseTakesTheAbsenceBackOutOfTheBank",
     true,
     {{"qtdhorastrab", "06:00"}, {"qtdhorasfalta", "02:00"}, {"irregularidade", std::to_string(1 << 5)}},
     {{"A", "03:00"}},
     true,
     true,
     "-/-/-/-/-/16",
     "JD=1.00 JH=2.00",
     ""},
    {"unpaidOvertimeLeavesTheRest",
     false,
     {{"qtdhorastrab", "11:00"}, {"qtdhorasextras", "03:00"}, {"irregularidade", std::to_string(1 << 9)}},
     {{"NHE", "01:00"}},
     true,
     true,
     "-/02:00/-/-/-/9",
     "JD=1.00 JH=1.00",
     ""},
    {"paidOvertimeComesBackOutOfTheBank",
     true,
     {{"qtdhorastrab", "10:00"}, {"qtdhorasextras", "02:00"}},
     {{"PHE", "02:00"}},
     true,
     true,
     "-/02:00/-/00:00/-/-",
     "JD=1.00 JH=2.00",
     ""},
    {"absenceDebitedByJustification",
     true,
     {{"qtdhorastrab", "05:00"}, {"qtdhorasfalta", "03:00"}},
     {{"DBH", "04:00"}},
     true,
     true,
     "-/-/-/-/03:00/-",
     "JD=1.00 JH=3.00",
     "D:-3.00",
     {{"bh_enviar_atrasos_auto", "'0'"}}},
    {"creditByJustification",
     false,
     {{"qtdhorastrab", "10:00"}, {"qtdhorasextras", "02:00"}},
     {{"CBH", "01:00"}},
     true,
     true,
     "-/02:00/-/-/-/-",
     "JD=1.00",
     ""},
    {"outsideTheBankOnlyExcuseAndUnpaidOvertimeAct",
     false,
     {{"qtdhorastrab", "06:00"}, {"qtdhorasfalta", "02:00"}, {"qtdhorasextras", "01:00"}},
     {{"DBH", "01:00"}, {"D", "01:00"}, {"PHE", "01:00"}, {"NHE", "00:30"}},
     true,
     true,
     "02:00/00:30/-/-/-/-",
     "JD=4.00 JH=0.50",
     ""},
    {"eachUnpaidOvertimeTakesOnlyItsOwnHoursOutOfTheBank",
     true,
     {{"qtdhorastrab", "11:00"}, {"qtdhorasextras", "03:00"}},
     {{"NHE", "01:00"}, {"NHE", "01:00"}},
     true,
     true,
     "-/-/01:00/01:00/-/-",
     "JD=2.00 JH=2.00",
     "C:1.00"},
    {"theDayPassLeavesCreditsForTheMonthlyPass",
     false,
     {{"qtdhorastrab", "10:00"}, {"qtdhorasextras", "02:00"}},
     {{"NHE", "01:00"}, {"PHE", "01:00"}},
     true,
     false,
     "-/01:00/-/-/-/-",
     "JD=1.00 JH=1.00",
     ""},
    {"theMonthlyPassAppliesOnlyCredits",
     false,
     {{"qtdhorastrab", "10:00"}, {"qtdhorasextras", "02:00"}},
     {{"NHE", "01:00"}, {"PHE", "01:00"}},
     false,
     true,
     "-/02:00/-/-/-/-",
     "JD=1.00",
     ""},
};
// The case name becomes part of the test name, so it must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Casos, JustificativasLidoDb, testing::ValuesIn(casosJustificativa),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(BancoHorasLidoDb, justifiedOvertimeIsCreditedThroughTheBands)
{
    cenario();
    periodoDeMarco();
    faixa(900001, "10:00", "HE1");
    inserir("fp_eventos", {{"codigo", "'JH'"}});
    inserir("pt_tabela_justificativas", {{"id", "900001"}, {"acaojustificativa", "'CBH'"}, {"evento_hora", "'JH'"}});
    // Two days with 2 h of overtime in a bank that takes none of it by itself (mode "H" capped at 0) and is
    // limited to 1 h: the first day's justification credits 1 h, the second's finds the bank full and credits
    // nothing, so its hour event is 0, not the first day's hour.
    c->Execute("update pt_bancoshoras set bh_formaenvio_extra = 'H', bh_extra_qtdhoras = 0, bh_limitehoras = 1 "
               "where id = 1");
    // The day is appended to "9000", so the mirror row and the justification of 4 March both have
    // id 900004, and those of 5 March 900005.
    for (const char* d : {"04", "05"})
    {
        inserir("pt_espelhoponto", {{"id", std::string("9000") + d},
                                    {"idpessoa", "1"},
                                    {"dataponto", std::string("'2024-03-") + d + "'"},
                                    {"prog_idhorario", "1"},
                                    {"cargahoraria", "'1899-12-30 08:00'"},
                                    {"qtdhorastrab", "'1899-12-30 10:00'"},
                                    {"qtdhorasextras", "'1899-12-30 02:00'"}});
        inserir("pt_justificativas", {{"id", std::string("9000") + d},
                                      {"idpessoa", "1"},
                                      {"idjustificativa", "900001"},
                                      {"dataespelhoponto", std::string("'2024-03-") + d + "'"},
                                      {"qtdhorasabonofalta", "'1899-12-30 01:00'"}});
    }
    // One object takes both days in turn, so the second day meets the credit that the first has
    // already used up.
    TCalculoJustificativas j(*c, 900001, dia(1), dia(31));
    j.setColaborador(1);
    j.carregarConsultas();
    j.setPessoaProc(1);
    TExADOQuery& esp = *j.getEspelho();
    for (esp.First(); !esp.Eof(); esp.Next())
    {
        esp.Edit();
        j.processarBancoHoras(true, true);
        j.processarJustificativas(true, true);
        esp.Post();
    }
    j.gravarEventos();
    // On the first day 1 h of the 2 h moves from overtime to credit. The second keeps its 02:00,
    // and its credit stays null, not 00:00.
    EXPECT_EQ(um("select string_agg( id || ':' || coalesce( to_char( qtdhorasextras, 'HH24:MI' ), '-' ) || ':' || "
                 "coalesce( to_char( bh_qtdcredito, 'HH24:MI' ), '-' ), ' ' order by id ) from pt_espelhoponto"),
              "900004:01:00:01:00 900005:02:00:-");
    EXPECT_EQ(um("select string_agg( tipomovimentacao || ':' || round( qtdhoras, 2 ), ' ' order by id ) from "
                 "pt_bh_movimentacoes"),
              "C:1.00");
    // The type has no day event, so JH stands alone; its total is 1 h + 0 h.
    EXPECT_EQ(um("select string_agg( trim( evento ) || '=' || valor, ' ' ) from pt_calculado"), "JH=1.00");
    // Searched for rather than compared as a whole, so other warnings of the run do not matter
    // here.
    const auto a = textosCritica(j.getAdvertencias());
    EXPECT_NE(std::find(a.begin(), a.end(), "Atingido o limite de horas positivas permitidas no banco de horas ( 1h )"),
              a.end());
}

TEST_F(BancoHorasLidoDb, flexibleCompensationCountsAsWorkedHoursUpToTheAbsence)
{
    cenario();
    periodoDeMarco();
    inserir("pt_tabela_justificativas", {{"id", "900001"}, {"acaojustificativa", "'AF'"}});
    for (const char* d : {"04", "05"})
        inserir("pt_espelhoponto", {{"id", std::string("9000") + d},
                                    {"idpessoa", "1"},
                                    {"dataponto", std::string("'2024-03-") + d + "'"},
                                    {"prog_idhorario", "1"}});
    const auto af = [&](const char* id, const char* d, const char* h) {
        inserir("pt_justificativas", {{"id", id},
                                      {"idpessoa", "1"},
                                      {"idjustificativa", "900001"},
                                      {"dataespelhoponto", std::string("'2024-03-") + d + "'"},
                                      {"qtdhorasabonofalta", std::string("'1899-12-30 ") + h + "'"}});
    };
    af("900001", "04", "01:00");
    af("900002", "05", "05:00");

    TCalculoJustificativas j(*c, 900001, dia(1), dia(31));
    j.setColaborador(1);
    j.carregarConsultas();
    j.setPessoaProc(1);
    TExADOQuery& esp = *j.getEspelho();
    std::vector<TDateTime> trabalhadas;
    for (esp.First(); !esp.Eof(); esp.Next())
    {
        // The worked hours go in and come back through t, so it starts at 5 h again for each day.
        // With 3 h of absence, 01:00 gives 5 + 1 = 6 h, while 05:00 is cut to 3 and gives 8 h.
        TDateTime t = horas(5);
        j.processarJustificativasPreProc(horas(3), t);
        trabalhadas.push_back(HHMM(t));
    }
    EXPECT_EQ(trabalhadas, (std::vector<TDateTime>{horas(6), horas(8)}));
}

TEST(IrregularidadesJustificadas, addAndRemoveAnswerWhetherTheSetChanged)
{
    // Bit 8 is set from the start, so adding it again must answer false and leave the set alone.
    // Bit 31 is the top bit of the 32, hence the unsigned constants.
    uint32_t conjunto = 1u << 8;
    EXPECT_FALSE(TCalculoJustificativas::addIrregularidade(conjunto, 8));
    EXPECT_TRUE(TCalculoJustificativas::addIrregularidade(conjunto, 31));
    EXPECT_EQ(conjunto, (1u << 8) | (1u << 31));
    EXPECT_TRUE(TCalculoJustificativas::removeIrregularidade(conjunto, 8));
    EXPECT_FALSE(TCalculoJustificativas::removeIrregularidade(conjunto, 8));
    EXPECT_EQ(conjunto, 1u << 31);
}
} // namespace
