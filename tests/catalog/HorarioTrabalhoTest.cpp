/*
 * Checks how putHorarioTrabalho turns a stored schedule, which holds times without a day, into the
 * date-times of one given day, and how HHMM cuts a date-time to whole minutes. The fixture tests
 * put rows into an in-memory dataset through adicionar, pass it with an id and the day 15/03/2024,
 * and read back the THorarioTrabalho that the call filled. Times must run forward: a time earlier
 * than the one before it belongs to a later day. The fixture is built anew for each test, so rows
 * do not carry over.
 */
#include "DataSet.h"
#include "Formatacao.h"
#include "uHorarioTrabalho.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{
// The time-clock columns hold times as date-times counted from 30/12/1899; a workload of a day and a half is 36:00.
TDateTime hora(int h, int m, int s = 0)
{
    // The result is a fraction of a day: hora(6, 0) is 0.25.
    return EncodeTime(h, m, s);
}

struct TLinhaHorario
{
    int id;
    TDateTime ch_diaria;
    TDateTime entrada;
    TDateTime saida;
    // Entries and exits alternate, in the order of HORARIO_ESCALA. An empty optional leaves its
    // column null, and a row written without pairs has all eight empty.
    std::optional<TDateTime> pares[8] = {};
};

class HorarioTrabalho : public ::testing::Test
{
protected:
    void adicionar(const TLinhaHorario& linha)
    {
        // The columns must be defined before the dataset is created, so the first row does both
        // and later rows are just appended.
        if (!horarios.Active())
        {
            for (const char* nome : {"id", "ch_diaria", "entrada", "saida"})
                horarios.addFieldDef(nome, std::string(nome) == "id" ? TFieldType::ftInteger : TFieldType::ftDateTime);
            for (const char* nome : HORARIO_ESCALA)
                horarios.addFieldDef(nome, TFieldType::ftDateTime);
            horarios.CreateDataSet();
        }
        horarios.Append();
        horarios.FieldByName("id").setAsInteger(linha.id);
        horarios.FieldByName("ch_diaria").setAsDateTime(linha.ch_diaria);
        horarios.FieldByName("entrada").setAsDateTime(linha.entrada);
        horarios.FieldByName("saida").setAsDateTime(linha.saida);
        // Null columns are left unwritten, not set to zero, since zero is a valid time: midnight.
        for (int i = 0; i < 8; ++i)
            if (linha.pares[i])
                horarios.FieldByName(HORARIO_ESCALA[i]).setAsDateTime(*linha.pares[i]);
        horarios.Post();
    }

    // In this format mm is the month and nn the minutes. Seconds are not shown, so tests about
    // seconds compare values instead.
    static std::string texto(TDateTime dt) { return FormatDateTime("dd/mm/yyyy hh:nn", dt); }

    TDataSet horarios;
    const TDateTime dia = EncodeDate(2024, 3, 15);
};
} // namespace

TEST_F(HorarioTrabalho, NightShiftEndsOnTheNextDay)
{
    adicionar(
        {7,
         hora(8, 0),
         hora(22, 0),
         hora(6, 0),
         {hora(22, 0), hora(2, 0), hora(3, 0), hora(6, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});

    THorarioTrabalho h;
    putHorarioTrabalho(7, dia, h, &horarios);

    EXPECT_EQ(h.id, 7);
    EXPECT_EQ(texto(h.entrada), "15/03/2024 22:00");
    EXPECT_EQ(texto(h.saida), "16/03/2024 06:00");
    EXPECT_EQ(h.ch_diaria, hora(8, 0));
    EXPECT_EQ(texto(h.items[0]), "15/03/2024 22:00");
    // 02:00 comes before 22:00, so the date moves to the 16th; 03:00 and 06:00 follow in order and
    // stay on that day.
    EXPECT_EQ(texto(h.items[1]), "16/03/2024 02:00");
    EXPECT_EQ(texto(h.items[2]), "16/03/2024 03:00");
    EXPECT_EQ(texto(h.items[3]), "16/03/2024 06:00");
    // The third pair is null in the row, so the item keeps the zero of a new record.
    EXPECT_TRUE(h.items[4].isZero());
}

TEST_F(HorarioTrabalho, DayShiftStaysOnItsDayAndSecondsAreDropped)
{
    // 07:59:40 would round to 08:00 and 17:00:59 to 17:01; the expected results are 07:59 and
    // 17:00, a cut and not a rounding.
    adicionar({1,
               hora(8, 0),
               hora(7, 59, 40),
               hora(17, 0),
               {hora(7, 59, 40), hora(12, 0), hora(13, 0), hora(17, 0, 59), std::nullopt, std::nullopt, std::nullopt,
                std::nullopt}});

    THorarioTrabalho h;
    putHorarioTrabalho(1, dia, h, &horarios);

    EXPECT_EQ(texto(h.entrada), "15/03/2024 07:59");
    // Compares the whole value, because texto would hide seconds that were left in.
    EXPECT_EQ(h.entrada, dia + hora(7, 59).value());
    EXPECT_EQ(texto(h.saida), "15/03/2024 17:00");
    EXPECT_EQ(h.items[0], dia + hora(7, 59).value());
    EXPECT_EQ(h.items[3], dia + hora(17, 0).value());
}

TEST_F(HorarioTrabalho, WorkloadOfWholeDaysCarriesTheEndForward)
{
    // A day and a half: the pair whose entry and exit coincide ends a whole day later, and so does the day's end.
    adicionar(
        {2,
         TDateTime(1.5),
         hora(7, 0),
         hora(7, 0),
         {hora(7, 0), hora(7, 0), hora(9, 0), hora(10, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});

    THorarioTrabalho h;
    putHorarioTrabalho(2, dia, h, &horarios);

    EXPECT_EQ(texto(h.saida), "16/03/2024 07:00");
    EXPECT_EQ(texto(h.items[0]), "15/03/2024 07:00");
    EXPECT_EQ(texto(h.items[1]), "16/03/2024 07:00");
    // 09:00 is later than 07:00, so it needs no move of its own and stays on the 16th, the day the
    // previous exit reached.
    EXPECT_EQ(texto(h.items[2]), "16/03/2024 09:00");

    // From one day of workload on, an end before the start moves by the workload's whole days.
    adicionar({3, TDateTime(1.5), hora(22, 0), hora(6, 0)});
    putHorarioTrabalho(3, dia, h, &horarios);
    // The workload of 1.5 has one whole day, so 06:00 on the 15th moves to the 16th.
    EXPECT_EQ(texto(h.saida), "16/03/2024 06:00");
}

TEST_F(HorarioTrabalho, UnknownScheduleAndUnusedPairsLeaveTheRecordAlone)
{
    adicionar(
        {1,
         hora(8, 0),
         hora(8, 0),
         hora(12, 0),
         {hora(8, 0), hora(12, 0), hora(13, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}});

    THorarioTrabalho h;
    // Marker values no row contains: if they survive, the call did not write there.
    h.id = 99;
    h.items[2] = TDateTime(5.0);
    h.items[3] = TDateTime(6.0);
    putHorarioTrabalho(42, dia, h, &horarios);
    // No row has id 42, so the record keeps its marker and the start stays zero.
    EXPECT_EQ(h.id, 99);
    EXPECT_TRUE(h.entrada.isZero());

    putHorarioTrabalho(1, dia, h, &horarios);
    EXPECT_EQ(h.id, 1);
    // The complete first pair is still filled although the second one is not.
    EXPECT_EQ(texto(h.items[1]), "15/03/2024 12:00");
    EXPECT_EQ(h.items[2], TDateTime(5.0)); // the second pair lacks its exit
    EXPECT_EQ(h.items[3], TDateTime(6.0));
}

TEST(HHMM, CutsToWholeMinutes)
{
    const TDateTime diaHora = EncodeDateTime(2024, 3, 15, 7, 59, 40, 900);
    // With false the date is dropped and just the time remains; with true the day stays.
    EXPECT_EQ(HHMM(diaHora, false), EncodeTime(7, 59, 0));
    EXPECT_EQ(HHMM(diaHora, true), EncodeDate(2024, 3, 15) + EncodeTime(7, 59, 0).value());
    EXPECT_EQ(HHMM(TDateTime(1.25), true), TDateTime(1.25));
    // -1.25 falls on a whole minute, so the cut must return it unchanged, sign included.
    EXPECT_EQ(HHMM(TDateTime(-1.25), true), TDateTime(-1.25));
    // Half a minute beyond -0.5 is cut back to -0.5: for negative values the cut goes towards
    // zero, not down to the next lower minute.
    EXPECT_EQ(HHMM(TDateTime(-0.5 - 30.0 / SecsPerDay), false), TDateTime(-0.5));
}
