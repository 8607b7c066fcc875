/*
 * Checks, against a database, how changes of scale and of schedule rewrite a person's rows. The
 * fixture seeds two people, three scales and three schedules; a test then calls the function under
 * test and compares the person's rows, joined by SQL into one string, with the text expected.
 * Scale tests read the dated rows of pt_pessoas_escalas, the schedule test the daily rows of
 * pt_espelhoponto. Within a test the later steps usually start from the rows and messages the
 * earlier ones left, so moving or dropping a step changes the expectations after it.
 */
#include "ADOConnection.h"
#include "DateTime.h"
#include "support/PontoLidoDb.h"
#include "uEscalasPonto.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
TDateTime marco(int d)
{
    return EncodeDate(2024, 3, d);
}

// People 1 and 2 of punch group 1 (March period 10, open), both on scale A since January; schedules 5 (office
// hours), 6 (a night shift whose break starts after midnight) and 7 (a day off).
class EscalasLidoDb : public PontoLidoDb
{
protected:
    void SetUp() override
    {
        PontoLidoDb::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts below would still run on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        inserir("competencias", {{"id", "1"}, {"mes", "3"}, {"ano", "2024"}});
        for (const char* e : {"A", "B", "C"})
            inserir("pt_escalas", {{"codigo", std::string("'") + e + "'"}});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"controlaponto", "'S'"}, {"controlaacesso", "'N'"}});
        periodoMarco2024();
        for (const char* id : {"1", "2"})
        {
            inserir("pessoas", {{"id", id},
                                {"codigo", std::string("'") + id + "'"},
                                {"nome", std::string("'Pessoa ") + id + "'"},
                                {"tipopessoa", "'F'"},
                                {"idgrupobatimento", "1"},
                                {"dataadmissao", "'2020-01-01'"},
                                {"cpf", std::string("'") + id + id + id + "'"}});
            // Joins the person to period 10 unlocked. Tests close the period itself through
            // pt_periodos.fechado, or lock one person through bloqueado in this row.
            inserir("pt_periodos_pessoas", {{"idpessoa", id}, {"idperiodo", "10"}, {"bloqueado", "'0'"}});
            escala(id, "A", "2024-01-01");
        }
        horario("5", "0", "08:00", "12:00", "13:00", "17:00");
        // The hours run past midnight: 01:00, 02:00 and 06:00 are smaller than the 22:00 entry and
        // belong to the following day.
        horario("6", "0", "22:00", "01:00", "02:00", "06:00");
        horario("7", "1", nullptr, nullptr, nullptr, nullptr);
    }
    // Adds a scale row, which has a start date and no end: it is in force until the person's next
    // row starts. Nothing here prevents two rows on one date, and some tests rely on that.
    void escala(const char* pessoa, const char* cod, const char* data)
    {
        inserir("pt_pessoas_escalas", {{"idpessoa", pessoa},
                                       {"codescala", std::string("'") + cod + "'"},
                                       {"datainicio", std::string("'") + data + "'"}});
    }
    void horario(const char* id, const char* folga, const char* e, const char* ie, const char* is, const char* s)
    {
        // Times are stored on 1899-12-30, day zero of TDateTime, so only the clock part counts. A
        // null pointer becomes an unquoted SQL null, as the day off needs.
        const auto t = [](const char* h) { return h ? std::string("'1899-12-30 ") + h + "'" : std::string("null"); };
        inserir("horariotrabalho", {{"id", id},
                                    {"horario", std::string("'H") + id + "'"},
                                    {"horariofolga", std::string("'") + folga + "'"},
                                    {"entrada", t(e)},
                                    {"interv_entrada", t(ie)},
                                    {"interv_saida", t(is)},
                                    {"saida", t(s)}});
    }
    // Joins the person's scale rows, oldest first, as code and day/month: "A01/01 B10/03" is A
    // from 1 January and B from 10 March. Ordering by id within a date shows duplicates in the
    // order they were inserted; the year is not shown.
    std::string historico(const char* pessoa)
    {
        return um("select string_agg(codescala || to_char(datainicio, 'DD/MM'), ' ' order by datainicio, id) from "
                  "pt_pessoas_escalas where idpessoa = " +
                  std::string(pessoa));
    }
    // Adds a day with only its entry time planned. Break and exit stay null, which later tells
    // times copied from this row apart from times taken from a schedule.
    void dia(const char* pessoa, int d, const char* horario, const char* entrada)
    {
        const std::string data = "2024-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
        inserir("pt_espelhoponto", {{"idpessoa", pessoa},
                                    {"dataponto", "'" + data + "'"},
                                    {"prog_idhorario", horario},
                                    {"prog_horarioentrada", std::string("'") + data + " " + entrada + "'"}});
    }
    // Joins the days as day:schedule:entry,break end,exit:change mark, each time with its own day
    // of the month. "4:6:04 22:00,05 02:00,05 06:00:U" is day 4 on schedule 6, ending on the 5th,
    // marked U. Nulls are turned into "-" because a null in a concatenation would make the whole
    // day null, and string_agg would then leave it out.
    std::string programado(const char* pessoa)
    {
        return um("select string_agg(extract(day from dataponto) || ':' || prog_idhorario || ':' || "
                  "coalesce(to_char(prog_horarioentrada, 'DD HH24:MI'), '-') || ',' || "
                  "coalesce(to_char(prog_intervsaida, 'DD HH24:MI'), '-') || ',' || "
                  "coalesce(to_char(prog_horariosaida, 'DD HH24:MI'), '-') || ':' || coalesce(prog_idhorario_alt, "
                  "'-'), ' ' order by dataponto) from pt_espelhoponto where idpessoa = " +
                  std::string(pessoa));
    }
};

TEST_F(EscalasLidoDb, MudancaNoMeioDoMesDivideAEscala)
{
    std::vector<std::string> msgs;
    EXPECT_TRUE(MudarEscalaColaborador(*c, tsIndividual, 1, marco(10), marco(20), "B", &msgs));
    // B starts on the first day of the range and A returns on the day after its last: 20 + 1 = 21.
    EXPECT_EQ(historico("1"), "A01/01 B10/03 A21/03");
    EXPECT_EQ(historico("2"), "A01/01");
    EXPECT_TRUE(msgs.empty());

    // A range that starts on an existing row and holds a later one: the first is rewritten, the later one goes,
    // and the scale in force before the change comes back after the range.
    escala("2", "C", "2024-03-10");
    escala("2", "A", "2024-03-15");
    EXPECT_TRUE(MudarEscalaColaborador(*c, tsIndividual, 2, marco(10), marco(20), "B", &msgs));
    EXPECT_EQ(historico("2"), "A01/01 B10/03 A21/03");
}

TEST_F(EscalasLidoDb, MudancaGuardaALinhaQueJaComecaDepoisDoIntervalo)
{
    struct Caso
    {
        // Inserted in this order, so the last code has the highest id and counts as the newest.
        std::vector<const char*> depois; // codes of the rows on 21/03, oldest first
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {{}, "A01/01 B10/03 A21/03"},
        {{"B"}, "A01/01 B10/03 B21/03"},
        {{"C"}, "A01/01 B10/03 C21/03"},
        {{"A", "C"}, "A01/01 B10/03 C21/03"}, // the newest of the day stays, the older goes
    };
    for (const auto& caso : casos)
    {
        // Each case starts again from the single January row, or the rows of the case before would
        // decide the result.
        c->Execute("delete from pt_pessoas_escalas where idpessoa = 1");
        escala("1", "A", "2024-01-01");
        for (const char* cod : caso.depois)
            escala("1", cod, "2024-03-21");
        // Admission in 2020 and an empty dismissal date put no limit on the range, so only the
        // rows on 21/03 make the cases differ.
        EXPECT_TRUE(SetEscalaColaborador(*c, 1, EncodeDate(2020, 1, 1), TDateTime(), marco(10), marco(20), "B"));
        EXPECT_EQ(historico("1"), caso.esperado) << caso.depois.size();
    }
}

TEST_F(EscalasLidoDb, MudancaRespeitaPagamentosBloqueiosERescisao)
{
    // Records an hour of bank credit already paid on the date given. The bank date and the payment
    // date are separate because the change is limited by the second.
    const auto pago = [&](const char* banco, const char* pagamento) {
        inserir("pt_bh_movimentacoes", {{"idpessoa", "1"},
                                        {"databanco", std::string("'") + banco + "'"},
                                        {"datavalidade", "'2024-12-31'"},
                                        {"tipomovimentacao", "'C'"},
                                        {"qtdhoras", "1"},
                                        {"qtdhoraspagas", "1"},
                                        {"datapagamento", std::string("'") + pagamento + "'"},
                                        {"tipodia", "'N'"}});
    };
    pago("2024-03-12", "2024-03-15");
    std::vector<std::string> msgs;
    EXPECT_TRUE(MudarEscalaColaborador(*c, tsIndividual, 1, marco(10), marco(20), "B", &msgs));
    // The payment of 15/03 pushes the start of the change from 10/03 to 16/03, the day after it;
    // the end and the return to A on 21/03 stay as asked.
    EXPECT_EQ(historico("1"), "A01/01 B16/03 A21/03");

    pago("2024-03-13", "2024-03-20");
    // Paid on 20/03, the last day of the range, the hours leave no day to change: the start would
    // move to 21/03, past the end. The call fails and names that payment date.
    EXPECT_FALSE(MudarEscalaColaborador(*c, tsIndividual, 1, marco(10), marco(20), "C", &msgs));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "Escala não alterada para 1 - Pessoa 1: há horas do banco pagas em folha em 20/03/2024.");

    // A closed period leaves person 2 out and says so; a dismissal before the range's end puts nothing back.
    c->Execute("update pt_periodos set fechado = '1' where id = 10");
    msgs.clear();
    EXPECT_FALSE(MudarEscalaColaborador(*c, tsIndividual, 2, marco(10), marco(20), "B", &msgs));
    EXPECT_EQ(historico("2"), "A01/01");
    EXPECT_EQ(msgs, std::vector<std::string>{
                        "Escala não alterada para 2 - Pessoa 2: há período fechado ou bloqueado no intervalo."});
    // Succeeds although period 10 is still closed: the closed period stops MudarEscalaColaborador,
    // not this call. Dismissal on the 18th falls before the range ends on the 20th, so no A row
    // follows on the 21st.
    EXPECT_TRUE(SetEscalaColaborador(*c, 2, EncodeDate(2020, 1, 1), marco(18), marco(10), marco(20), "B"));
    EXPECT_EQ(historico("2"), "A01/01 B10/03");
    // Admitted after the range: untouched.
    EXPECT_FALSE(SetEscalaColaborador(*c, 2, marco(25), TDateTime(), marco(10), marco(20), "C"));
    EXPECT_EQ(historico("2"), "A01/01 B10/03");
}

TEST_F(EscalasLidoDb, CopiaETrocaDeEscalas)
{
    escala("1", "B", "2024-03-05");
    escala("1", "C", "2024-03-05"); // the newer of two rows of one date stays
    EXPECT_TRUE(CopiarEscalaIndividual(*c, 1, 2, marco(1), marco(20)));
    // The copy also clears the duplicate of the person copied from: the older B of 05/03 is gone
    // from person 1.
    EXPECT_EQ(historico("1"), "A01/01 C05/03");
    EXPECT_EQ(historico("2"), "A01/01 C05/03 A21/03");

    escala("2", "B", "2024-03-10");
    EXPECT_TRUE(TrocarEscalaIndividual(*c, 1, 2, marco(1), marco(20)));
    // Person 1 takes the C and B of person 2 inside the range and goes back on 21/03 to C, the
    // scale he was on before the swap. Person 2 takes C from 05/03, loses the B of 10/03 and keeps
    // his A of 21/03.
    EXPECT_EQ(historico("1"), "A01/01 C05/03 B10/03 C21/03");
    EXPECT_EQ(historico("2"), "A01/01 C05/03 A21/03");

    // A swap writes both people: a closed period of either refuses it whole.
    c->Execute("update pt_periodos_pessoas set bloqueado = '1' where idpessoa = 1");
    std::vector<std::string> msgs;
    EXPECT_FALSE(TrocarEscalaIndividual(*c, 1, 2, marco(1), marco(20), &msgs));
    EXPECT_EQ(historico("2"), "A01/01 C05/03 A21/03");
    EXPECT_EQ(msgs.size(), 1u);
}

TEST_F(EscalasLidoDb, MudancaETrocaDeHorarios)
{
    dia("1", 4, "5", "08:00");
    dia("1", 5, "5", "08:00");
    dia("2", 5, "7", "08:00");
    dia("2", 6, "7", "08:00");
    std::vector<std::string> msgs;
    mudarHorarioIndividual(*c, 1, "1", "Pessoa 1", marco(4), marco(4), "6", "", "", &msgs);
    // The break starts after midnight: it and every later time fall on the next day.
    EXPECT_EQ(programado("1"), "4:6:04 22:00,05 02:00,05 06:00:U 5:5:05 08:00,-,-:-");
    mudarHorarioIndividual(*c, 1, "1", "Pessoa 1", marco(5), marco(5), "7", "", "", &msgs);
    // A day off has no times, so the 08:00 entry the day had is cleared along with the schedule
    // change.
    EXPECT_EQ(programado("1"), "4:6:04 22:00,05 02:00,05 06:00:U 5:7:-,-,-:U");
    // No schedule 99 is inserted here, and the change leaves both days as they were.
    mudarHorarioIndividual(*c, 1, "1", "Pessoa 1", marco(4), marco(5), "99", "", "", &msgs);
    EXPECT_EQ(programado("1"), "4:6:04 22:00,05 02:00,05 06:00:U 5:7:-,-,-:U");

    // Swap over the common date only; a date locked for the origin is kept in a swap.
    trocarHorarioIndividual(*c, 2, "2", "Pessoa 2", 1, "1", "Pessoa 1", marco(4), marco(6), false, &msgs);
    EXPECT_EQ(programado("1"), "4:6:04 22:00,05 02:00,05 06:00:U 5:7:-,-,-:U");
    // Gives person 2 a 4th as well, so the swaps below have a date that both people have.
    dia("2", 4, "5", "08:00");
    c->Execute("update pt_periodos_pessoas set bloqueado = '1' where idpessoa = 2");
    msgs.clear();
    trocarHorarioIndividual(*c, 2, "2", "Pessoa 2", 1, "1", "Pessoa 1", marco(4), marco(4), false, &msgs);
    EXPECT_EQ(programado("1"), "4:6:04 22:00,05 02:00,05 06:00:U 5:7:-,-,-:U");
    EXPECT_EQ(msgs, std::vector<std::string>{"Dia 04/03/2024 não alterado: período fechado ou bloqueado."});
    c->Execute("update pt_periodos_pessoas set bloqueado = '0' where idpessoa = 2");
    trocarHorarioIndividual(*c, 2, "2", "Pessoa 2", 1, "1", "Pessoa 1", marco(4), marco(4), false, &msgs);
    // The swap carries over the times stored on the day, not those of the schedule: person 1 gets
    // the 08:00 entry and no break or exit, although schedule 5 has 13:00 and 17:00.
    EXPECT_EQ(programado("1"), "4:5:04 08:00,-,-:U 5:7:-,-,-:U");
    // Day 5 is marked U by the first swap, even though both sides had schedule 7. Day 6, which
    // person 1 does not have, kept its 08:00 and has no mark.
    EXPECT_EQ(programado("2"), "4:6:04 22:00,05 02:00,05 06:00:U 5:7:-,-,-:U 6:7:06 08:00,-,-:-");
}
} // namespace
