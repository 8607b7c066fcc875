// Payroll events and meals of a person's calculated days, on small fixtures.
#include "CustomQuery.h"
#include "DataSet.h"
#include "support/PontoLidoDb.h"
#include "uCalculoEventoPonto.h"

#include <gtest/gtest.h>

namespace
{
TDateTime dia(int d)
{
    return EncodeDate(2024, 3, d);
}

// Holds the steps shared by the event and meal tests. cenario comes first, because it creates the
// person, group and period that the other rows refer to; diaPonto then adds days, and eventos runs
// the calculation and reads back what was stored. The expected texts use decimal hours, so 06:00
// reads as 6.00.
class EventosPontoLidoDb : public PontoLidoDb
{
protected:
    // Person 1 in punch group 1 (period 900001 of March 2024), with the group's events; `grupo` overrides columns.
    void cenario(const std::map<std::string, std::string>& grupo = {}, const char* referenciaFalta = "D")
    {
        inserir("pessoas", {{"id", "1"}, {"codigo", "'1'"}, {"tipopessoa", "'F'"}, {"dataadmissao", "'2020-01-01'"}});
        inserir("horariotrabalho", {{"id", "1"}});
        for (const char* evento : {"HT", "ATR", "HE1", "HE2", "HND", "DT", "REF"})
            inserir("fp_eventos", {{"codigo", std::string("'") + evento + "'"}});
        // Inserted apart from the other events because its reference decides the unit: with a
        // workload of 8 h, an absence of 8 h is worth 8.00 under "H" and 1.00 under "D".
        inserir("fp_eventos", {{"codigo", "'FAL'"}, {"referencia", std::string("'") + referenciaFalta + "'"}});
        // Defaults that a test can replace key by key. Values are SQL literals, so passing null
        // for an event column leaves the group without that event.
        std::map<std::string, std::string> g = {{"id", "1"},
                                                {"controlaponto", "'S'"},
                                                {"controlarefeicao", "'S'"},
                                                {"eventohoratrab", "'HT'"},
                                                {"eventofalta", "'FAL'"},
                                                {"eventoatraso", "'ATR'"},
                                                {"eventoqtddiastrab", "'DT'"},
                                                {"extrashorastrabalhadas", "'1'"}};
        for (const auto& [k, v] : grupo)
            g[k] = v;
        inserir("pt_grupos_batimentos", g);
        // The membership starts before March, so it covers the whole period of the run.
        inserir("pt_grupos_batimentos_pessoas",
                {{"id", "1"}, {"idpessoa", "1"}, {"idgrupobatimento", "1"}, {"datainicio", "'2024-01-01'"}});
        periodoDeMarco();
        // Normal-day overtime bands of 1 h each.
        for (int id : {1, 2})
            inserir("pt_faixas_extra", {{"id", std::to_string(900000 + id)},
                                        {"idgrupobatimento", "1"},
                                        {"tipofaixa", "'N'"},
                                        {"qtdhoras", "'1899-12-30 01:00'"},
                                        {"evento", "'HE" + std::to_string(id) + "'"},
                                        {"evento_diurno_hor", "'HE" + std::to_string(id) + "'"},
                                        {"coeficientehe", "1"},
                                        {"coeficientehepagto", "1"},
                                        {"utilizahenoturna", "'0'"}});
    }

    // A mirror day of person 1 with a workload of 8 h; times as "hh:mm" or "null".
    void diaPonto(int id, const char* data, const std::map<std::string, std::string>& colunas)
    {
        // The id is chosen by the caller and must differ between the days of one test.
        std::map<std::string, std::string> linha = {{"id", std::to_string(id)},
                                                    {"idpessoa", "1"},
                                                    {"dataponto", std::string("'") + data + "'"},
                                                    {"prog_idhorario", "1"},
                                                    {"cargahoraria", "'1899-12-30 08:00'"}};
        // Each value other than "null" is wrapped as a time on the zero date, so this map suits
        // time columns only; an id or a flag would be written as a malformed time.
        for (const auto& [k, v] : colunas)
            linha[k] = v == "null" ? v : "'1899-12-30 " + v + "'";
        inserir("pt_espelhoponto", linha);
    }

    // Runs the events of person 1 over every mirror day and answers the written rows as "event=value".
    std::string eventos(std::vector<std::string>& erros)
    {
        // The order matters: the person is selected and the queries loaded before setPessoaProc,
        // and calcularEventos takes no argument because it works on the row where getEspelho
        // currently stands. gravarEventos follows the loop, once for the whole run, so the days of
        // one event can end in a single row.
        TCalculoEvento e(*c, 900001, dia(1), dia(31));
        e.setColaborador(1);
        e.carregarConsultas();
        e.setPessoaProc(1);
        TExADOQuery& esp = *e.getEspelho();
        for (esp.First(); !esp.Eof(); esp.Next())
            e.calcularEventos();
        e.gravarEventos();
        // The messages go out through the parameter, leaving the return value for the stored
        // events.
        erros = textosCritica(e.getErros());
        // Sorting by event code gives a stable text to compare, such as "ATR=2.00 DT=1.00
        // HT=6.00". With no rows string_agg yields null, which coalesce turns into the empty text
        // that a case without events expects.
        return um("select coalesce( string_agg( trim( evento ) || '=' || valor, ' ' order by evento ), '' ) from "
                  "pt_calculado where idperiodo = 900001 and idpessoa = 1");
    }
};

// One row of the table of cases. The cases are filled by position, so a new field in the middle
// would shift the values of all of them.
struct TCasoEvento
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits
    // only, as GoogleTest requires.
    const char* nome;
    // Group columns that replace the defaults of cenario, as SQL literals; empty keeps the
    // defaults.
    std::map<std::string, std::string> grupo;
    const char* referenciaFalta;
    std::map<std::string, std::string> dia; // columns of 2024-03-04, a Monday
    const char* esperado;
    // Empty text stands for a run that must report no error.
    const char* erro;
};

// Adds the case parameter to the fixture, so that cenario, diaPonto and eventos serve both the
// table of cases and the tests written out by hand.
class EventosDiaLidoDb : public EventosPontoLidoDb, public testing::WithParamInterface<TCasoEvento>
{
};

// Each case starts from its own group and one day, so the stored events come from that day alone.
TEST_P(EventosDiaLidoDb, turnsTheDayIntoEvents)
{
    const TCasoEvento& caso = GetParam();
    cenario(caso.grupo, caso.referenciaFalta);
    diaPonto(900001, "2024-03-04", caso.dia);
    std::vector<std::string> erros;
    EXPECT_EQ(eventos(erros), caso.esperado);
    // Looks at the first character of the text: for an empty one the expected list has no entries,
    // instead of one blank message.
    EXPECT_EQ(erros, *caso.erro ? std::vector<std::string>{caso.erro} : std::vector<std::string>{});
}

// Missing 2 h of an 8 h workload gives lateness (ATR), while missing all 8 h gives absence (FAL).
// With extrashorastrabalhadas at '0' the overtime leaves the worked hours, 9 - 1 = 8; at '1' HT
// stays at 9. In the last case 3 h of overtime meet two bands of 1 h: both bands are filled and
// still stored, and the hour left over causes the message.
TCasoEvento casosEvento[] = {
    {"lateness", {}, "D", {{"qtdhorastrab", "06:00"}, {"qtdhorasfalta", "02:00"}}, "ATR=2.00 DT=1.00 HT=6.00", ""},
    {"absenceInDays", {}, "D", {{"qtdhorasfalta", "08:00"}}, "FAL=1.00", ""},
    {"absenceInHours", {}, "H", {{"qtdhorasfalta", "08:00"}}, "FAL=8.00", ""},
    {"absenceWithOtherReferenceIsOneDay", {}, "V", {{"qtdhorasfalta", "08:00"}}, "FAL=1.00", ""},
    {"absenceWithoutEvent",
     {{"eventofalta", "null"}},
     "D",
     {{"qtdhorasfalta", "08:00"}},
     "",
     "Evento de falta não informado no grupo de batimento"},
    {"overtimeOutsideWorkedHours",
     {{"extrashorastrabalhadas", "'0'"}},
     "D",
     {{"qtdhorastrab", "09:00"}, {"qtdhorasextras", "01:00"}},
     "DT=1.00 HE1=1.00 HT=8.00",
     ""},
    {"overtimeInsideWorkedHours",
     {},
     "D",
     {{"qtdhorastrab", "09:00"}, {"qtdhorasextras", "01:00"}},
     "DT=1.00 HE1=1.00 HT=9.00",
     ""},
    {"overtimeBeyondTheBands",
     {{"eventohoratrab", "null"}, {"eventoqtddiastrab", "null"}},
     "D",
     {{"qtdhorastrab", "11:00"}, {"qtdhorasextras", "03:00"}},
     "HE1=1.00 HE2=1.00",
     "Faixas de horas extras não definidas ou insuficientes para o tipo de dia Normal"},
};
INSTANTIATE_TEST_SUITE_P(Casos, EventosDiaLidoDb, testing::ValuesIn(casosEvento),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EventosPontoLidoDb, daysOfTheSameEventEndInOneRowAndSundaysCountTheirNormalHours)
{
    // Turning off the worked-hours and worked-days events leaves just overtime and Sunday hours in
    // the result.
    cenario({{"eventohoranormaldomingo", "'HND'"}, {"eventohoratrab", "null"}, {"eventoqtddiastrab", "null"}});
    // Each of these two days fills the first band with 1 h and puts 0.5 h in the second, so
    // together they give HE1=2.00 and HE2=1.00.
    diaPonto(900001, "2024-03-04", {{"qtdhorastrab", "09:00"}, {"qtdhorasextras", "01:30"}});
    diaPonto(900002, "2024-03-05", {{"qtdhorastrab", "09:00"}, {"qtdhorasextras", "01:30"}});
    // A Sunday with 6 h worked, 2 h of them credited to the bank and 1 h of overtime (no Sunday bands).
    diaPonto(900003, "2024-03-10",
             {{"qtdhorastrab", "06:00"}, {"bh_qtdcredito", "02:00"}, {"qtdhorasextras", "01:00"}});
    // An old row of the run's period is replaced.
    inserir("pt_calculado",
            {{"id", "900001"}, {"idperiodo", "900001"}, {"idpessoa", "1"}, {"evento", "'HE1'"}, {"valor", "40"}});
    // Sunday's normal hours are what is left after the bank credit and the overtime: 6 - 2 - 1 =
    // 3. Its hour of overtime enters no band, since those of the group are of type 'N', and yields
    // the message without holding back the other events. The old 40 must neither survive nor be
    // added to the new 2.00.
    std::vector<std::string> erros;
    EXPECT_EQ(eventos(erros), "HE1=2.00 HE2=1.00 HND=3.00");
    EXPECT_EQ(erros, std::vector<std::string>{
                         "Faixas de horas extras não definidas ou insuficientes para o tipo de dia Domingo"});
}

// Adds meal windows and access punches to the group and period made by cenario; no calculated day
// is needed for meals.
class RefeicoesLidoDb : public EventosPontoLidoDb
{
protected:
    // Creates the window and links it to group 1, so cenario must have run. Every meal costs 15;
    // desconto goes in as a bare number, and forma decides whether it is a percentage or an
    // amount.
    void janela(int id, const char* inicio, const char* fim, const char* forma, const char* desconto)
    {
        inserir("pt_horarios_refeicoes", {{"id", std::to_string(id)},
                                          {"horainicial", std::string("'1899-12-30 ") + inicio + "'"},
                                          {"horafinal", std::string("'1899-12-30 ") + fim + "'"},
                                          {"valorrefeicao", "15"},
                                          {"formadesconto", std::string("'") + forma + "'"},
                                          {"desconto", desconto}});
        inserir("pt_grupos_refeicoes", {{"idgrupobatimento", "1"}, {"idrefeicao", std::to_string(id)}});
    }
    // The id also serves as the badge number, while the person is given directly by idpessoa.
    void acesso(int id, const char* data, const char* hora)
    {
        inserir("pt_acessos", {{"id", std::to_string(id)},
                               {"idpessoa", "1"},
                               {"numcracha", "'" + std::to_string(id) + "'"},
                               {"databatimento", std::string("'") + data + "'"},
                               {"horabatimento", std::string("'1899-12-30 ") + hora + "'"},
                               {"origem", "'2'"}});
    }
};

TEST_F(RefeicoesLidoDb, punchesInsideAWindowRecordOneMealADay)
{
    cenario();
    // With form "P" the 20 is a percentage: 20% of 15.00 gives the expected discount of 3.00.
    janela(900001, "11:30", "13:30", "P", "20");
    // The end is earlier than the start, so the window runs past midnight. With form "V" the 20 is
    // taken as an amount and stays 20.00, even above the price of the meal.
    janela(900002, "23:00", "01:00", "V", "20");
    acesso(900001, "2024-03-04", "12:10");
    acesso(900002, "2024-03-04", "12:50"); // the same meal
    acesso(900003, "2024-03-04", "14:00"); // no window
    acesso(900004, "2024-03-04", "23:30");
    acesso(900005, "2024-03-05", "00:30"); // the window begun the day before
    acesso(900006, "2024-03-07", "00:30"); // only after midnight: the meal of the 6th
    acesso(900007, "2024-04-01", "00:20"); // the window of the period's last day
    // No punch falls on the 20th, so this row would show in the result if the run did not clear
    // the period's earlier meals.
    inserir("pt_movim_refeicao", {{"id", "900001"},
                                  {"idperiodo", "900001"},
                                  {"idpessoa", "1"},
                                  {"idrefeicao", "900001"},
                                  {"datarefeicao", "'2024-03-20'"},
                                  {"valor", "1"}});

    // Same preparation as for events, but processarRefeicoes goes through the punches and stores
    // the meals itself, with no loop over days and no gravarEventos. The range ends on the 31st,
    // yet the punch of 1 April at 00:20 must still be found.
    TCalculoEvento e(*c, 900001, dia(1), dia(31));
    e.setColaborador(1);
    e.carregarConsultas();
    e.setPessoaProc(1);
    e.processarRefeicoes();
    // One row per window and day: the 4th has both lunch and the night meal, and its punches at
    // 23:30 and at 00:30 of the 5th count as one. The 14:00 punch leaves no row.
    EXPECT_EQ(um("select string_agg( to_char( datarefeicao, 'DD' ) || ':' || idrefeicao || ':' || valor || ':' || "
                 "desconto, ' ' order by datarefeicao, idrefeicao ) from pt_movim_refeicao"),
              "04:900001:15.00:3.00 04:900002:15.00:20.00 06:900002:15.00:20.00 31:900002:15.00:20.00");
}
} // namespace
