// The shared time-clock functions and the hour bands against the tables `db init` makes.
#include "ADOQuery.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "support/PontoLidoDb.h"
#include "uFaixasExtras.h"
#include "uFaixasNoturnas.h"
#include "uFuncoesPonto.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Checks the shared time-clock functions, and the classes that load overtime and night bands, by
// inserting rows into real tables and comparing what the calls return or write. The fixture
// supplies a helper for overtime bands, and a second fixture derived from it lays down people,
// groups and periods. A test inserts its rows first and calls the code under test afterwards,
// since the results are read from those tables. Where a function writes instead of returning, the
// test reads the tables back as one text and compares that.
class PontoMotorLidoDb : public PontoLidoDb
{
protected:
    // A band of overtime (night use "1" or "0") of group `grupo`; times as "hh:mm". The four-character event codes
    // fill their char(4) columns, as payroll event codes do.
    void faixaExtra(int id, int grupo, const char* tipo, const char* horas, const char* noturna)
    {
        // The id becomes the last two characters of the event codes, so band 13 gets EF13, EH13,
        // NF13 and so on. Ids need two digits: a single digit makes a three-character code, which
        // a char(4) column pads with a blank.
        const std::string n = std::to_string(id);
        // The quantity is a time on the zero day of TDateTime, so it reads back as a plain
        // fraction of a day: 10:00 becomes 10/24.
        inserir("pt_faixas_extra", {{"id", n},
                                    {"idgrupobatimento", std::to_string(grupo)},
                                    {"tipofaixa", std::string("'") + tipo + "'"},
                                    {"qtdhoras", std::string("'1899-12-30 ") + horas + "'"},
                                    {"evento", "'EF" + n + "'"},
                                    {"evento_diurno_hor", "'EH" + n + "'"},
                                    {"evento_pagto", "'EP" + n + "'"},
                                    {"coeficientehe", "1.5"},
                                    {"coeficientehepagto", "2"},
                                    {"utilizahenoturna", std::string("'") + noturna + "'"},
                                    {"evento_noturno", "'NF" + n + "'"},
                                    {"evento_noturno_hor", "'NH" + n + "'"},
                                    {"evento_pagto_noturno", "'NP" + n + "'"},
                                    {"coeficientehenoturno", "1.8"},
                                    {"coeficientehepagtonoturno", "2.2"}});
    }
};

// Compares the C++ conversion with the database function of the same purpose over a dense grid of
// values, so a difference in rounding or in the handling of negatives shows up as a mismatch.
TEST_F(PontoMotorLidoDb, centesimalToMinuteAgreesWithThePackage)
{
    // Every value from -30 to 30 in steps of 0.0001, as the package's statements convert them.
    TADOQuery q(c.get());
    // Dividing by 10000.0 keeps the division decimal. With an integer divisor PostgreSQL would
    // drop the fraction, and 15000 and 10000 would both give 1.
    q.setSQL("select n, pck_kv9_ponto.centesimalToMinute(n / 10000.0)::integer m"
             " from generate_series(-300000, 300000) n order by n");
    q.Open();
    // 300000 steps on either side of zero, plus zero itself. Without this check an empty result
    // would skip the loop and pass.
    ASSERT_EQ(q.RecordCount(), 600001);
    // The two fields are looked up once and follow the cursor, which spares a search by name on
    // each of the 600001 rows.
    TField& n = q.FieldByName("n");
    TField& m = q.FieldByName("m");
    int diferentes = 0;
    for (q.First(); !q.Eof(); q.Next())
    {
        // Currency holds four decimals as a scaled integer, so raw 15000 is 1.5, exactly the n /
        // 10000.0 of the query, with no floating-point step in between.
        const Currency valor = Currency::fromRaw(n.AsInteger());
        // The counter is only incremented when the values differ, because && stops at the first
        // false operand. The first five differences are printed; later ones are still counted for
        // the final check.
        if (centesimalToMinute(valor) != m.AsInteger() && ++diferentes <= 5)
            ADD_FAILURE() << valor.toDecimalText() << ": " << centesimalToMinute(valor) << " x " << m.AsInteger();
    }
    EXPECT_EQ(diferentes, 0);
}

TEST_F(PontoMotorLidoDb, overtimeBandsOfAGroupAndDayType)
{
    // Group 1: normal-day bands 2 h, 2 h and 10 h (only the last takes night hours) and a Saturday band; group 2
    // has a normal band that must not leak into group 1.
    faixaExtra(13, 1, "N", "10:00", "1");
    // Bands 11 and 12 go in after 13, yet the checks below expect 11 first and 13 last, so the
    // result must not depend on the order of insertion.
    faixaExtra(11, 1, "N", "02:00", "0");
    faixaExtra(12, 1, "N", "02:00", "0");
    faixaExtra(14, 1, "S", "01:00", "0");
    faixaExtra(15, 2, "N", "08:00", "0");

    // Group 0 means no restriction to one group: group 1 is found here, while the object built
    // with group 2 further down returns nothing for group 1.
    TFaixasExtras faixas(*c, 0);
    EXPECT_TRUE(faixas.getProcessarHorasNoturnas());
    const THorasPorFaixas bandas = faixas.getFaixaInterna(1, tdNormal);
    ASSERT_EQ(bandas.size(), 3u);
    EXPECT_EQ(bandas[0].evento_de_folga, "EF11");
    EXPECT_EQ(bandas[0].evento_com_escala, "EH11");
    EXPECT_EQ(bandas[0].eventoPagto, "EP11");
    EXPECT_DOUBLE_EQ(bandas[0].coeficiente, 1.5);
    EXPECT_DOUBLE_EQ(bandas[0].coeficienteSaida, 2);
    EXPECT_FALSE(bandas[0].usaHoraNoturna);
    EXPECT_TRUE(bandas[2].usaHoraNoturna);
    EXPECT_EQ(bandas[2].evento_noturno_com_escala, "NH13");
    EXPECT_DOUBLE_EQ(bandas[2].coeficienteHEPagtoNoturno, 2.2);
    // Both sides are day fractions, so the stored 10:00 must come back as exactly 10/24.
    EXPECT_EQ(bandas[2].horas, TDateTime(10.0 / 24));

    // 5 h of overtime, 1 h of it at night.
    const THorasPorFaixas r = faixas.getFaixas(1, tdNormal, TDateTime(5.0 / 24), TDateTime(1.0 / 24));
    // The night hour is part of the 5 h, not added to it. The 4 h by day fit the two bands of 2 h,
    // and the night hour goes to band 13, the one that takes night hours. Were it added, 5 h by
    // day would spill into band 13 as well and make a fourth entry.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].modalidade + r[1].modalidade + r[2].modalidade, "DDN");
    // In a night entry the usual event field carries the night code: NF13 comes from
    // evento_noturno, where a day entry would have EF13.
    EXPECT_EQ(r[2].evento_de_folga, "NF13");
    EXPECT_EQ(r[2].horas, TDateTime(1.0 / 24));

    // The day type must match exactly. With no holiday band registered the list is empty rather
    // than falling back to the normal-day bands, and the unknown group 3 is likewise empty, not an
    // error.
    EXPECT_EQ(faixas.getFaixaInterna(1, tdSabado).size(), 1u);
    EXPECT_TRUE(faixas.getFaixaInterna(1, tdFeriado).empty());
    EXPECT_TRUE(faixas.getFaixas(3, tdNormal, TDateTime(1.0 / 24), TDateTime(0)).empty());

    TFaixasExtras doGrupo2(*c, 2);
    EXPECT_TRUE(doGrupo2.getFaixaInterna(1, tdNormal).empty());
    EXPECT_EQ(doGrupo2.getFaixaInterna(2, tdNormal).size(), 1u);
}

TEST_F(PontoMotorLidoDb, nightPremiumBandsUseTheirOneEventForBothKindsOfDay)
{
    // The 59 seconds tell cutting from rounding: rounding to the minute would give 07:01. The row
    // sets a single event code, which both event fields of the band are expected to carry.
    inserir("pt_faixas_adicnoturno", {{"id", "1"},
                                      {"idgrupobatimento", "1"},
                                      {"tipofaixa", "'N'"},
                                      {"qtdhoras", "'1899-12-30 07:00:59'"},
                                      {"evento", "'AN01'"}});
    TFaixasNoturnas faixas(*c, 1);
    EXPECT_FALSE(faixas.getProcessarHorasNoturnas());
    const THorasPorFaixas bandas = faixas.getFaixaInterna(1, tdNormal);
    ASSERT_EQ(bandas.size(), 1u);
    EXPECT_EQ(bandas[0].evento_de_folga, "AN01");
    EXPECT_EQ(bandas[0].evento_com_escala, "AN01");
    EXPECT_EQ(bandas[0].horas, TDateTime(7.0 / 24)); // cut to the minute
}

// Pins the precedence of the day types: a holiday wins over the weekday, Saturday and Sunday win
// over the schedule, and the schedule decides only on the remaining days.
TEST_F(PontoMotorLidoDb, dayTypeOfAMirrorDay)
{
    // Schedule 1 is a day off and schedule 2 a working one. Schedule 99 in the cases is
    // deliberately absent, and must count as a normal day.
    inserir("horariotrabalho", {{"id", "1"}, {"horariofolga", "'1'"}});
    inserir("horariotrabalho", {{"id", "2"}, {"horariofolga", "'0'"}});
    TDataSet dia;
    dia.addFieldDef("idFeriado", TFieldType::ftInteger);
    dia.addFieldDef("dataPonto", TFieldType::ftDateTime);
    dia.addFieldDef("prog_idHorario", TFieldType::ftInteger);
    dia.CreateDataSet();
    // The dates matter by their weekday: the 28th is a Saturday, the 29th a Sunday and the 26th a
    // Thursday.
    const struct
    {
        const char* caso;
        Variant feriado;
        TDateTime data;
        Variant horario;
        TTipoDia esperado;
    } casos[] = {
        {"holiday on a Sunday", Variant(int64_t{1}), EncodeDate(2024, 12, 29), Variant(int64_t{2}), tdFeriado},
        {"Saturday with a day-off schedule", Variant::Null(), EncodeDate(2024, 12, 28), Variant(int64_t{1}), tdSabado},
        {"Sunday", Variant::Null(), EncodeDate(2024, 12, 29), Variant::Null(), tdDomingo},
        {"weekday, day-off schedule", Variant::Null(), EncodeDate(2024, 12, 26), Variant(int64_t{1}), tdRepouso},
        {"weekday, working schedule", Variant::Null(), EncodeDate(2024, 12, 26), Variant(int64_t{2}), tdNormal},
        {"weekday, unknown schedule", Variant::Null(), EncodeDate(2024, 12, 26), Variant(int64_t{99}), tdNormal},
        {"weekday, no schedule", Variant::Null(), EncodeDate(2024, 12, 26), Variant::Null(), tdNormal},
    };
    for (const auto& caso : casos)
    {
        // Each case adds a row and leaves the cursor on it, so getTipoDia, which receives the
        // whole dataset, sees that case's values.
        dia.Append();
        // Set through a Variant so that a case can store null, which setAsInteger could not
        // express.
        dia.FieldByName("idFeriado").setValue(caso.feriado);
        dia.FieldByName("dataPonto").setAsDateTime(caso.data);
        dia.FieldByName("prog_idHorario").setValue(caso.horario);
        dia.Post();
        EXPECT_EQ(getTipoDia(*c, dia), caso.esperado) << caso.caso;
    }
}

TEST_F(PontoMotorLidoDb, dayDescriptionReadsTheScheduleWhenTheMirrorLacksIt)
{
    inserir("horariotrabalho", {{"id", "1"}, {"horariofolga", "'1'"}, {"horario", "'Descanso semanal'"}});
    TDataSet dia;
    // The fields are all defined, but only the schedule id and the irregularities get a value. The
    // holiday and the alternative schedule stay null, so the description has to come from
    // horariotrabalho.
    for (const char* campo : {"FERIADO", "prog_idHorario_alt"})
        dia.addFieldDef(campo, TFieldType::ftString, 40);
    for (const char* campo : {"prog_idHorario", "irregularidade", "idPessoa"})
        dia.addFieldDef(campo, TFieldType::ftInteger);
    dia.addFieldDef("dataPonto", TFieldType::ftDateTime);
    dia.CreateDataSet();
    dia.Append();
    dia.FieldByName("prog_idHorario").setAsInteger(1);
    // Irregularities are bits of one integer. Bit 8, value 256, yields "Falta", joined to the
    // schedule's name by the separator passed in.
    dia.FieldByName("irregularidade").setAsInteger(1 << 8);
    dia.Post();
    EXPECT_EQ(getDescricaoIrregularidades(*c, dia, nullptr, nullptr, '/'), "Descanso semanal/Falta");
}
// periodos() is not run automatically; a test that needs the periods calls it before anything
// else. The hour-bank test leaves it out and creates its own people under the same ids 1 and 2.
class FuncoesPontoLidoDb : public PontoMotorLidoDb
{
protected:
    // Person 1 in group 1, whose March period 10 is processed; person 2 in group 2, whose March period 20 is
    // neither processed nor blocked, but person 2 is blocked in it; group 3's period 30 is closed and nobody is in it.
    // The periods are updated in the test's own transaction, which checks their keys, so what they point at exists.
    void periodos()
    {
        inserir("competencias", {{"id", "1"}, {"ano", "2024"}, {"mes", "3"}});
        inserir("pt_grupos_batimentos", {{"id", "1"}, {"nome", "'Administrativo'"}});
        inserir("pt_grupos_batimentos", {{"id", "2"}, {"nome", "'Fábrica'"}});
        inserir("pt_grupos_batimentos", {{"id", "3"}, {"nome", "'Vazio'"}});
        inserir("pessoas", {{"id", "1"}, {"codigo", "'1'"}, {"nome", "'Ana'"}, {"idgrupobatimento", "1"}});
        inserir("pessoas", {{"id", "2"}, {"codigo", "'2'"}, {"nome", "'Bruno'"}, {"idgrupobatimento", "2"}});
        // Both flags of the critique and the block start at 0, so a 1 seen later in criticas() was
        // written by the code under test.
        const auto periodo = [&](const char* id, const char* grupo, const char* processado, const char* fechado) {
            inserir("pt_periodos", {{"id", id},
                                    {"idgrupobatimento", grupo},
                                    {"idcompetencia", "1"},
                                    {"datainicio", "'2024-03-01'"},
                                    {"datafim", "'2024-03-31'"},
                                    {"processado", std::string("'") + processado + "'"},
                                    {"processadocritica", "'0'"},
                                    {"bloqueado", "'0'"},
                                    {"fechado", std::string("'") + fechado + "'"}});
        };
        periodo("10", "1", "1", "0");
        periodo("20", "2", "0", "0");
        periodo("30", "3", "0", "1");
        const auto pessoaPeriodo = [&](const char* id, const char* pessoa, const char* per, const char* bloqueado) {
            inserir("pt_periodos_pessoas", {{"id", id},
                                            {"idpessoa", pessoa},
                                            {"idperiodo", per},
                                            {"processado", "'0'"},
                                            {"processadocritica", "'0'"},
                                            {"bloqueado", std::string("'") + bloqueado + "'"}});
        };
        // These ids stay clear of the period ids, so both tables can share one list in criticas()
        // without ambiguity.
        pessoaPeriodo("100", "1", "10", "0");
        pessoaPeriodo("200", "2", "20", "1");
    }
    // Gives the critique flag of the periods and of the people's rows as id:flag pairs in numeric
    // order of id, for example "10:1,20:0,30:0,100:1,200:0". One comparison thus also proves that
    // the other rows were left alone.
    std::string criticas()
    {
        return c
            ->executar("select string_agg(id || ':' || processadocritica, ',' order by id) from ("
                       " select id, processadocritica from pt_periodos union all"
                       " select id, processadocritica from pt_periodos_pessoas) x")
            .valor(0, 0);
    }
};

TEST_F(FuncoesPontoLidoDb, processedPeriodIsMarkedForRecritique)
{
    periodos();
    SetProcessoComCritica(*c, EncodeDate(2024, 4, 2), 1);  // outside every period
    SetProcessoComCritica(*c, EncodeDate(2024, 3, 15), 2); // period not processed
    EXPECT_EQ(criticas(), "10:0,20:0,30:0,100:0,200:0");
    // The last day of the period still counts. Both period 10 and person 1's row 100 are marked,
    // although row 100 itself is not flagged as processed: the period's flag is enough.
    SetProcessoComCritica(*c, EncodeDateTime(2024, 3, 31, 0, 0, 0), 1);
    EXPECT_EQ(criticas(), "10:1,20:0,30:0,100:1,200:0");
}

TEST_F(FuncoesPontoLidoDb, blockedPeopleOfTheOverlappingPeriods)
{
    periodos();
    // Flattens the result to id/blocked/group entries joined by commas, so an empty text means
    // that no row came back.
    const auto ids = [&](TDateTime de, TDateTime ate, int pessoa) {
        const auto q = getColaboradoresBloqueados(*c, de, ate, pessoa);
        std::string r;
        for (q->First(); !q->Eof(); q->Next())
            r += (r.empty() ? "" : ",") + q->FieldByName("id").AsString() + "/" +
                 q->FieldByName("colabBloqueado").AsString() + "/" + q->FieldByName("nomeGrupo").AsString();
        return r;
    };
    // Person 0 stands for everybody. The 1 in the result comes from the person's own row, as
    // period 20 itself is not blocked.
    EXPECT_EQ(ids(EncodeDate(2024, 3, 10), EncodeDate(2024, 3, 12), 0), "2/1/Fábrica");
    // Touching the period on a single day, here its first, is enough to overlap. The next check
    // also overlaps by one day but finds nothing, because person 1 is not blocked.
    EXPECT_EQ(ids(EncodeDate(2024, 2, 20), EncodeDate(2024, 3, 1), 2), "2/1/Fábrica");
    EXPECT_EQ(ids(EncodeDate(2024, 3, 31), EncodeDate(2024, 4, 10), 1), "");
    EXPECT_EQ(ids(EncodeDate(2024, 4, 1), EncodeDate(2024, 4, 10), 0), "");
}

TEST_F(FuncoesPontoLidoDb, punchGroupOfAPersonAtADate)
{
    periodos();
    inserir("pt_grupos_batimentos_pessoas", {{"id", "1"},
                                             {"idpessoa", "1"},
                                             {"idgrupobatimento", "2"},
                                             {"datainicio", "'2024-01-01'"},
                                             {"datafim", "'2024-02-29'"}});
    // A null end date leaves the membership open, so it holds for any day from its start.
    inserir("pt_grupos_batimentos_pessoas", {{"id", "2"},
                                             {"idpessoa", "1"},
                                             {"idgrupobatimento", "1"},
                                             {"datainicio", "'2024-03-01'"},
                                             {"datafim", "null"}});
    // Six in the evening of the last day still belongs to the old group: the time of day must not
    // push the moment past the end date.
    EXPECT_EQ(GetNomeGrupoBatimento(*c, 1, EncodeDateTime(2024, 2, 29, 18, 0, 0), false), "Fábrica");
    EXPECT_EQ(GetNomeGrupoBatimento(*c, 1, EncodeDate(2024, 3, 1), true), "ID: 1 - Administrativo");
    EXPECT_EQ(GetNomeGrupoBatimento(*c, 1, EncodeDate(2023, 12, 31), false), "");
    // Person 2 has group 2 in pessoas but no membership row, so the name is empty: the dated
    // memberships decide, not the person's record.
    EXPECT_EQ(GetNomeGrupoBatimento(*c, 2, EncodeDate(2024, 3, 1), false), "");
}

TEST_F(FuncoesPontoLidoDb, justificationRightsAndAnIndividualJustification)
{
    // Both start as true so that the call on an empty table has to clear them, rather than merely
    // leave them untouched.
    bool permitir = true, flexivel = true;
    checkPermissoesJustificativas(*c, permitir, flexivel);
    EXPECT_FALSE(permitir);
    EXPECT_FALSE(flexivel);
    inserir("pt_tabela_justificativas", {{"id", "1"}, {"acaojustificativa", "'AF'"}, {"liberadoportal", "'0'"}});
    inserir("pt_tabela_justificativas", {{"id", "2"}, {"acaojustificativa", "'A'"}, {"liberadoportal", "'1'"}});
    checkPermissoesJustificativas(*c, permitir, flexivel);
    EXPECT_TRUE(permitir);
    EXPECT_FALSE(flexivel); // the flexible allowance is not released to the portal
    c->Execute("update pt_tabela_justificativas set liberadoportal = '1' where id = 1");
    checkPermissoesJustificativas(*c, permitir, flexivel);
    EXPECT_TRUE(flexivel);

    periodos();
    inserir("horariotrabalho", {{"id", "4"}});
    // The query is opened before the first call and handed to both launches, so it must stay alive
    // and connected until the end of the test.
    TExADOQuery ausencias;
    ausencias.setConnection(c.get());
    ausencias.setSQL("select * from pt_ausencias where idPessoa = 1");
    ausencias.Open();
    const TDateTime dia = EncodeDate(2024, 3, 12);
    lancarJustificativaIndividual(*c, ausencias, 1, dia, TDateTime(8.0 / 24), Variant(int64_t{4}), Variant(int64_t{2}));
    EXPECT_EQ(um("select idpessoa || ' ' || to_char(datainicio, 'YYYY-MM-DD') || ' ' ||"
                 " to_char(datafim, 'YYYY-MM-DD') || ' ' || idhorario || ' ' || idjustificativa"
                 " from pt_ausencias"),
              "1 2024-03-12 2024-03-12 4 2");
    // The user is null here, and in SQL joining null to text makes the whole text null, hence the
    // coalesce to "-". The 8/24 of a day passed in is stored as 08:00.
    EXPECT_EQ(um("select idpessoa || ' ' || idjustificativa || ' ' || coalesce(idusuario::text, '-') || ' ' ||"
                 " to_char(dataespelhoponto, 'YYYY-MM-DD') || ' ' || to_char(qtdhorasabonofalta, 'HH24:MI')"
                 " from pt_justificativas"),
              "1 2 - 2024-03-12 08:00");
    // Launching the absence also marks the processed period and the person's row for a new
    // critique, with the same outcome as SetProcessoComCritica.
    EXPECT_EQ(criticas(), "10:1,20:0,30:0,100:1,200:0");

    // An absence without a justification writes no justification row.
    lancarJustificativaIndividual(*c, ausencias, 1, dia + 1, TDateTime(8.0 / 24), Variant(int64_t{4}), Variant::Null());
    // Two absences against one justification: the second call added only the absence.
    EXPECT_EQ(um("select count(*) || '/' || (select count(*) from pt_justificativas) from pt_ausencias"), "2/1");
}
TEST_F(FuncoesPontoLidoDb, hourBankOfThePersonsUnionOnTheDay)
{
    // Union 1's bank is open for good, union 2's ended in February, union 3 has none.
    inserir("pt_bancoshoras", {{"id", "1"}, {"idsindicato", "1"}, {"datainicio", "'2024-01-01'"}, {"status", "'A'"}});
    inserir("pt_bancoshoras", {{"id", "2"},
                               {"idsindicato", "2"},
                               {"datainicio", "'2024-01-01'"},
                               {"datafim", "'2024-02-29'"},
                               {"status", "'A'"}});
    const auto pessoa = [&](const char* id, const char* sindicato) {
        inserir("pessoas", {{"id", id},
                            {"codigo", std::string("'") + id + "'"},
                            {"idsindicato", sindicato},
                            {"dataadmissao", "'2020-01-01'"}});
    };
    // A change records the union the person had before it, while pessoas holds the current one.
    // The union on a past day is therefore the previous value of the next change after that day,
    // or the current union if none follows.
    const auto mudanca = [&](const char* id, const char* pessoa, const char* data, const char* anterior) {
        inserir("pessoas_registroalteracao", {{"id", id},
                                              {"idpessoa", pessoa},
                                              {"tipo", "'S'"},
                                              {"dataalteracao", std::string("'") + data + "'"},
                                              {"valoranterior", std::string("'") + anterior + "'"}});
    };
    // Person 1 left union 1 for union 3 on 10/03 (the day's last change counts); person 2 stays in union 2; person
    // 3 in union 1; person 4 went from union 2 to 1 on 01/02 and from 1 to 3 on 01/03.
    pessoa("1", "3");
    pessoa("2", "2");
    pessoa("3", "1");
    pessoa("4", "3");
    // Two changes share the day, and the later one, with previous union 1, has to win. On the 9th
    // that gives union 1 and an open bank; taking the first would give union 2, whose bank ended
    // in February. From the 10th on union 3 applies.
    mudanca("1", "1", "2024-03-10", "2");
    mudanca("2", "1", "2024-03-10", "1");
    mudanca("3", "4", "2024-02-01", "2");
    mudanca("4", "4", "2024-03-01", "1");

    const struct
    {
        int pessoa;
        TDateTime dia;
        bool aberto;
    } casos[] = {
        {1, EncodeDate(2024, 3, 9), true},    {1, EncodeDate(2024, 3, 10), false}, {1, EncodeDate(2024, 3, 11), false},
        {2, EncodeDate(2024, 2, 15), true},   {2, EncodeDate(2024, 3, 10), false}, {3, EncodeDate(2024, 3, 10), true},
        {4, EncodeDate(2024, 1, 15), true},   {4, EncodeDate(2024, 2, 15), true},  {4, EncodeDate(2024, 3, 5), false},
        {3, EncodeDate(2023, 12, 31), false},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(temBancoHorasAberto(*c, caso.pessoa, caso.dia), caso.aberto)
            << caso.pessoa << " em " << caso.dia.value();

    // Over a range, belonging to the union for part of it is enough: person 1 is listed for the
    // days up to the 9th. Person 4 is not, having moved to union 3 on the first day, nor is person
    // 2, whose bank had already ended.
    const auto abertos = getQueryBHAbertos(*c, 0, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    std::string r;
    for (abertos->First(); !abertos->Eof(); abertos->Next())
        r += (r.empty() ? "" : ",") + abertos->FieldByName("idPessoa").AsString() + "/" +
             abertos->FieldByName("id").AsString();
    EXPECT_EQ(r, "1/1,3/1");
}
} // namespace
