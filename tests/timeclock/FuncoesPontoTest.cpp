/*
 * Tests the conversions between durations, centesimal hours, minutes and text, then the text that
 * describes a day of the time mirror and the display format of the mirror's columns. The
 * conversion tests are tables of input and expected value that concentrate on rounding, sign and
 * durations over a day. The description tests use DiaEspelho, which holds one mirror day and its
 * justifications in memory and keeps column values from one step to the next.
 */
#include "ADOConnection.h"
#include "DataSet.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Durations as fractions of a day, built the way the mirror's columns hold them.
TDateTime duracao(int dias, int h, int m, int s = 0)
{
    // The floating-point factors keep the division from being cut to whole days: 1 day, 2 h and 15
    // min is 1 + 8100 / 86400 = 1.09375.
    return TDateTime(dias + (h * 3600.0 + m * 60.0 + s) / SecsPerDay);
}

// Two durations that agree to the millisecond.
void esperarDuracao(TDateTime obtido, TDateTime esperado, const std::string& caso)
{
    // The tolerance is half a millisecond expressed in days, since the values compared are
    // fractions of a day.
    EXPECT_NEAR(obtido.value(), esperado.value(), 0.5 / MSecsPerDay) << caso;
}

TEST(FuncoesPonto, centesimalHoursToTimeRoundsTheMagnitudeToTheMinute)
{
    EXPECT_EQ(centesimalToTime(1.5), duracao(0, 1, 30)); // exact: no second to round
    // Inputs are hours, so (15 * 60 + 29) / 3600.0 is 15 min 29 s. Thirty seconds is where
    // rounding turns upwards, and the sign is set aside meanwhile: minus 15:30 becomes minus 16
    // minutes, not minus 15.
    const std::tuple<double, TDateTime, const char*> casos[] = {
        {(15 * 60 + 29) / 3600.0, duracao(0, 0, 15), "15:29 goes down"},
        {(15 * 60 + 30) / 3600.0, duracao(0, 0, 16), "15:30 goes up"},
        {-1.5, TDateTime(-duracao(0, 1, 30).value()), "negative keeps its sign"},
        {-(15 * 60 + 30) / 3600.0, TDateTime(-duracao(0, 0, 16).value()), "negative rounds its magnitude up"},
        {26.25, duracao(1, 2, 15), "over a day"},
        {0, TDateTime(0), "zero"},
    };
    for (const auto& [horas, esperado, caso] : casos)
        esperarDuracao(centesimalToTime(horas), esperado, caso);
}

TEST(FuncoesPonto, timeToCentesimalAndBack)
{
    EXPECT_DOUBLE_EQ(timeToCentesimal(duracao(0, 8, 30)), 8.5);
    EXPECT_DOUBLE_EQ(timeToCentesimal(duracao(2, 1, 0)), 49);
    EXPECT_DOUBLE_EQ(timeToCentesimal(TDateTime(-duracao(0, 8, 30).value())), -8.5);
    // 1.333 h is 79.98 minutes, which is brought to 80, that is 1 h 20 min; a value already on a
    // whole minute, such as 7.5, stays as it is.
    EXPECT_NEAR(ajustarMinutosToFloat(1.333), 1 + 20 / 60.0, 1e-12);
    EXPECT_NEAR(ajustarMinutosToFloat(7.5), 7.5, 1e-12);
    EXPECT_NEAR(ajustarMinutosToFloat(-1.333), -(1 + 20 / 60.0), 1e-12);
}

TEST(FuncoesPonto, hhmmCutsToTheMinuteWithOrWithoutTheDays)
{
    // The 59 seconds are cut, not rounded, and the flag decides whether the whole day stays in the
    // result. The tiny shortfalls tested below, 1e-12 of a day, are under a microsecond and must
    // not cost a minute.
    const TDateTime v = duracao(1, 2, 3, 59);
    EXPECT_EQ(HHMM(v, true), duracao(1, 2, 3));
    EXPECT_EQ(HHMM(v, false), duracao(0, 2, 3));
    EXPECT_EQ(HHMM(TDateTime(-v.value()), true), TDateTime(-duracao(1, 2, 3).value()));
    // A sum a hair short of whole hours is those hours, not a minute less.
    EXPECT_EQ(HHMM(TDateTime(duracao(0, 3, 0).value() - 1e-12)), duracao(0, 3, 0));
    EXPECT_EQ(HHMM(TDateTime(1.0 - 1e-12)), TDateTime(1.0));
}

TEST(FuncoesPonto, centesimalToMinuteRoundsHalfToEvenAndCarriesIntoTheHour)
{
    // Minutes that round to 60 have to carry: 1.999 h is 1 h and 59.94 min, which gives 120, and
    // 29.9917 h gives 1800. Values are built from decimal text so that exact halves of a minute
    // are not blurred by a double.
    const std::pair<const char*, int> casos[] = {
        {"1.5", 90},    {"-1.5", -90}, {"0.9999", 60}, {"0.0083", 0}, {"0", 0},         {"1.999", 120},
        {"-0.25", -15}, {"0.0125", 1}, {"0.0075", 0},  {"0.0225", 1}, {"-0.9999", -60}, {"29.9917", 1800},
    };
    // 0.0075 h is 0.45 min; 0.0125 is 0.75; 0.0225 is 1.35 min.
    for (const auto& [valor, minutos] : casos)
        EXPECT_EQ(centesimalToMinute(Currency::fromDecimalText(valor)), minutos) << valor;
    // Exact halves of a minute: 0.0250 h = 1.5 min goes to 2, 0.0750 h = 4.5 min to 4.
    EXPECT_EQ(centesimalToMinute(Currency::fromDecimalText("0.025")), 2);
    EXPECT_EQ(centesimalToMinute(Currency::fromDecimalText("0.075")), 4);
}

TEST(FuncoesPonto, minutesToText)
{
    // Fractions of a minute are cut, so 59.9 gives 00:59 and -0.5 gives 00:00 without a sign. The
    // flag blanks only a value that is itself zero: -0.5 still prints. Hours may take more than
    // two digits, as 6000 / 60 = 100 shows.
    const std::tuple<const char*, bool, const char*> casos[] = {
        {"90", false, "01:30"},   {"-90", false, "-01:30"},  {"0", true, ""},
        {"0", false, "00:00"},    {"6000", false, "100:00"}, {"59.9", false, "00:59"},
        {"-0.5", false, "00:00"}, {"-0.5", true, "00:00"},   {"-61", true, "-01:01"},
    };
    for (const auto& [valor, branco, texto] : casos)
        EXPECT_EQ(minutesToStrTime(Currency::fromDecimalText(valor), branco), texto) << valor << " " << branco;
}

TEST(FuncoesPonto, durationsOverADayToText)
{
    // Days are turned into hours and seconds are cut: 1 day 12:30:50 is 24 + 12 hours and 30
    // minutes, hence 36:30.
    const std::pair<TDateTime, const char*> casos[] = {
        {TDateTime(1.5), "36:00"},   {duracao(0, 0, 5), "00:05"},  {duracao(1, 12, 30, 50), "36:30"},
        {duracao(0, 2, 0), "02:00"}, {duracao(4, 4, 0), "100:00"}, {TDateTime(0), "00:00"},
    };
    for (const auto& [v, texto] : casos)
        EXPECT_EQ(getTextMais24Horas(v), texto) << v.value();
}

// A mirror day and the justifications of its person, in memory.
struct DiaEspelho
{
    TDataSet espelho;
    TDataSet justificativas;
    TADOConnection semUso; // the schedule comes from the data set, so the database is never asked

    // Columns have to be defined before CreateDataSet. The mirror gets one posted row, person 7 on
    // 25 December 2024, and that pair decides which justifications belong to the day.
    DiaEspelho()
    {
        for (const char* c : {"FERIADO", "prog_idHorario_alt", "horarioFolga", "horario", "SITUACAO", "MOVIMENTACAO"})
            espelho.addFieldDef(c, TFieldType::ftString, 60);
        espelho.addFieldDef("prog_idHorario", TFieldType::ftInteger);
        espelho.addFieldDef("codMovimentacao", TFieldType::ftInteger);
        espelho.addFieldDef("irregularidade", TFieldType::ftInteger);
        espelho.addFieldDef("idPessoa", TFieldType::ftInteger);
        espelho.addFieldDef("dataPonto", TFieldType::ftDateTime);
        espelho.CreateDataSet();
        espelho.Append();
        espelho.FieldByName("idPessoa").setAsInteger(7);
        espelho.FieldByName("dataPonto").setAsDateTime(EncodeDate(2024, 12, 25));
        espelho.Post();

        justificativas.addFieldDef("idPessoa", TFieldType::ftInteger);
        justificativas.addFieldDef("data", TFieldType::ftDateTime);
        justificativas.addFieldDef("nome", TFieldType::ftString, 60);
        justificativas.addFieldDef("horas", TFieldType::ftDateTime);
        justificativas.addFieldDef("acaoJustificativa", TFieldType::ftString, 2);
        justificativas.CreateDataSet();
    }
    void justificativa(int pessoa, TDateTime data, const char* nome, TDateTime horas, const char* acao)
    {
        justificativas.Append();
        justificativas.FieldByName("idPessoa").setAsInteger(pessoa);
        justificativas.FieldByName("data").setAsDateTime(data);
        justificativas.FieldByName("nome").setAsString(nome);
        justificativas.FieldByName("horas").setAsDateTime(horas);
        // With a null action the column is left unset, so the tests can tell a justification
        // without an action from one that has it.
        if (acao)
            justificativas.FieldByName("acaoJustificativa").setAsString(acao);
        justificativas.Post();
    }
    void dia(std::initializer_list<std::pair<const char*, Variant>> valores)
    {
        // Only the named columns change; the others keep what earlier calls put there, so a column
        // must be set to Null to be cleared.
        espelho.Edit();
        for (const auto& [campo, valor] : valores)
            espelho.FieldByName(campo).setValue(valor);
        espelho.Post();
    }
    std::string descricao(const std::vector<std::string>* validos = nullptr)
    {
        // The described day leaves the cursor beyond its justifications, so a second description
        // would miss them without going back to the first row.
        justificativas.First();
        return getDescricaoIrregularidades(semUso, espelho, &justificativas, validos, '/');
    }
};

TEST(FuncoesPonto, dayDescriptionJoinsHolidayJustificationsAndIrregularities)
{
    // Rows for another date or another person are left out. Hours are shown for Atestado, but not
    // for the justification without an action, nor for the one of 40 seconds. The irregularities
    // are bits of one number: 256 gives Falta and 1024 gives Atraso.
    DiaEspelho d;
    d.justificativa(7, EncodeDate(2024, 12, 24), "Outro dia", duracao(0, 1, 0), "AF");
    d.justificativa(7, EncodeDate(2024, 12, 25), "Atestado", duracao(0, 2, 0), "AF");
    d.justificativa(7, EncodeDate(2024, 12, 25), "Sem ação", duracao(0, 3, 0), nullptr);
    d.justificativa(7, EncodeDate(2024, 12, 25), "Só segundos", duracao(0, 0, 0, 40), "AF");
    d.justificativa(8, EncodeDate(2024, 12, 25), "Outra pessoa", duracao(0, 1, 0), "AF");
    d.dia({{"FERIADO", Variant("Natal")}, {"irregularidade", Variant(int64_t{256 | 1024})}});
    EXPECT_EQ(d.descricao(), "Natal/Atestado(02:00)/Sem ação/Só segundos/Falta/Atraso");
    // The cursor stops after the day's last justification.
    EXPECT_EQ(d.justificativas.FieldByName("nome").AsString(), "Outra pessoa");

    // Irregularities in the day's order (10 before 9), the intra-journey one with its longer text; the valid list
    // drops what it does not hold.
    d.dia({{"irregularidade", Variant(int64_t{(1 << 9) | (1 << 10) | (1 << 28) | (1 << 11) | (1 << 1)})}});
    EXPECT_EQ(d.descricao(), "Natal/Atestado(02:00)/Sem ação/Só segundos/Sem marcação de entrada/Atraso/Hora extra/"
                             "Descanso intrajornada irregular/Não processado");
    // The valid list holds bit values as decimal text: 512 is 1 << 9 and 2048 is 1 << 11, so bits
    // 1, 10 and 28 drop out. The holiday and the justifications are not filtered by it.
    const std::vector<std::string> validos = {"512", "2048"};
    EXPECT_EQ(d.descricao(&validos), "Natal/Atestado(02:00)/Sem ação/Só segundos/Hora extra/Não processado");
}

TEST(FuncoesPonto, dayDescriptionOfMovementsAndDayOffSchedules)
{
    // The situation comes first with the movement in brackets, followed by the name of the day-off
    // schedule. In the last step SITUACAO and MOVIMENTACAO are still filled, yet clearing
    // codMovimentacao is enough to silence them.
    DiaEspelho d;
    d.dia({{"prog_idHorario", Variant(int64_t{3})},
           {"horarioFolga", Variant("1")},
           {"horario", Variant("Folga semanal")},
           {"codMovimentacao", Variant(int64_t{12})},
           {"SITUACAO", Variant("Férias")},
           {"MOVIMENTACAO", Variant("12 - Férias")}});
    EXPECT_EQ(d.descricao(), "Férias(12 - Férias)/Folga semanal");
    // A day-off schedule that a movement removed is not named.
    d.dia({{"prog_idHorario_alt", Variant("M")}});
    EXPECT_EQ(d.descricao(), "Férias(12 - Férias)");
    // A working schedule is not named either; nothing at all gives the empty text.
    d.dia({{"prog_idHorario_alt", Variant::Null()},
           {"horarioFolga", Variant("0")},
           {"codMovimentacao", Variant::Null()}});
    EXPECT_EQ(d.descricao(), "");
}
TEST(FuncoesPonto, mirrorHourColumnsShowAsShortTimesAndTheDayWithItsWeekday)
{
    TDataSet espelho;
    for (const char* campo :
         {"prog_horarioEntrada", "prog_intervEntrada", "prog_intervSaida", "prog_horarioSaida", "real_horarioEntrada",
          "real_intervEntrada", "real_intervSaida", "real_horarioSaida", "real_entrada3", "real_saida3",
          "real_entrada4", "real_saida4", "qtdhorastrab", "qtdhorasextras", "qtdhorasfalta", "qtdhorasadicnoturno",
          "bh_qtdcredito", "bh_qtddebito", "dataPonto"})
        espelho.addFieldDef(campo, TFieldType::ftDateTime);
    espelho.CreateDataSet();
    // The format is set on the columns before a row exists, and the values posted afterwards are
    // shown with it.
    maskCamposEspelhoPonto(espelho);
    espelho.Append();
    espelho.FieldByName("qtdhorasextras").setAsDateTime(duracao(0, 2, 30));
    espelho.FieldByName("dataPonto").setAsDateTime(EncodeDate(2024, 12, 25));
    espelho.Post();
    EXPECT_EQ(espelho.FieldByName("qtdhorasextras").DisplayText(), "02:30");
    EXPECT_EQ(espelho.FieldByName("qtdhorasextras").EditMask, "!90:00;1;_");
    // The date shows as day of the month and short Portuguese weekday; 25 December 2024 was a
    // Wednesday.
    EXPECT_EQ(espelho.FieldByName("dataPonto").DisplayText(), "25/qua");
    EXPECT_EQ(espelho.FieldByName("prog_horarioEntrada").EditMask, ""); // left as it was

    TDataSet incompleto;
    incompleto.addFieldDef("dataPonto", TFieldType::ftDateTime);
    incompleto.CreateDataSet();
    // A data set with only some of the expected columns is refused with an exception, so callers
    // must supply the full set.
    EXPECT_ANY_THROW(maskCamposEspelhoPonto(incompleto));
}
} // namespace
