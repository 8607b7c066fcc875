/*
 * Pins dates held as a double: whole days counted from 30/12/1899, with the time of day as the
 * fraction. The cases cover encoding and decoding, refusals, weekdays, month arithmetic and
 * differences. The last two compare the local clock and the conversion of UTC instants with the
 * system's own answers, so they depend on the time zone the process runs in.
 */
#include "DateTime.h"

#include "HoraLocal.h"
#include "uExceptions.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

TEST(DateTime, SerialNumbersMatchTheDesktopSuite)
{
    struct Caso
    {
        int ano, mes, dia;
        double serial;
    } casos[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},  {1900, 1, 1, 2},    {2000, 1, 1, 36526},     {2024, 2, 29, 45351},
        {2024, 12, 31, 45657}, {1899, 12, 29, -1}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(EncodeDate(c.ano, c.mes, c.dia).value(), c.serial) << c.dia << "/" << c.mes << "/" << c.ano;
        // The way back must give the same date, also for negative serials, the days before
        // 30/12/1899.
        const auto d = DecodeDate(TDateTime(c.serial));
        EXPECT_EQ(d.ano, c.ano);
        EXPECT_EQ(d.mes, c.mes);
        EXPECT_EQ(d.dia, c.dia);
    }
}

TEST(DateTime, InvalidDatesAreRefused)
{
    TDateTime r;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, r));
    EXPECT_FALSE(TryEncodeDate(2024, 4, 31, r));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, r));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
    // 1900 divides by 100 but not by 400, so it has no 29 February. EncodeDate raises where
    // TryEncodeDate returns false.
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 0, 1), EBaseException);
}

TEST(DateTime, TimeOfDayRoundsToTheMillisecondAndCarriesMidnight)
{
    const TDateTime t = EncodeDateTime(2024, 12, 31, 14, 5, 30, 250);
    const auto h = DecodeTime(t);
    EXPECT_EQ(h.hora, 14);
    EXPECT_EQ(h.minuto, 5);
    EXPECT_EQ(h.segundo, 30);
    EXPECT_EQ(h.milissegundo, 250);
    // A fraction a hair below the next day belongs to the next day at 00:00.
    const TDateTime quase(EncodeDate(2024, 12, 31).value() + 1 - 1e-10);
    // 1e-10 of a day is under 9 microseconds, so rounding to the millisecond reaches midnight.
    // Date and hour must both carry; otherwise the result would be 31/12 at 00:00, a day early.
    EXPECT_EQ(DateOf(quase), EncodeDate(2025, 1, 1));
    EXPECT_EQ(HourOf(quase), 0);
    // Before 1899 the time is still the absolute fraction.
    EXPECT_EQ(DecodeTime(TDateTime(-1.25)).hora, 6);
    // The serial -1.25 is day -1 plus 0.25 of a day, 29/12/1899 at 06:00. Rounding down with floor
    // would give day -2.
    EXPECT_EQ(DateOf(TDateTime(-1.25)).value(), -1);
}

TEST(DateTime, WeekdaysAndDayOfYear)
{
    // Two numberings live side by side: DayOfWeek counts from Sunday = 1, DayOfTheWeek from Monday
    // = 1, so the same Sunday is 1 in one and 7 in the other.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 29)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 30)), 2);
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 12, 30)), 1); // Monday
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 12, 29)), 7);
    // In C++ the remainder of a negative number is negative or zero, so days before day 0 are
    // where a weekday taken by modulo goes wrong.
    EXPECT_EQ(DayOfWeek(TDateTime(-1)), 6); // 29/12/1899 was a Friday
    EXPECT_EQ(DayOfTheYear(EncodeDate(2024, 12, 31)), 366);
}

TEST(DateTime, IncMonthClampsToTheMonthEndAndKeepsTheTime)
{
    struct Caso
    {
        TDateTime de;
        int meses;
        TDateTime para;
    } casos[] = {
        {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 3, 31), -1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 12, 15), 1, EncodeDate(2025, 1, 15)},
        {EncodeDate(2024, 1, 15), -13, EncodeDate(2022, 12, 15)},
        {EncodeDate(2024, 2, 29), 12, EncodeDate(2025, 2, 28)},
        {EncodeDateTime(2024, 8, 31, 10, 30, 0), 1, EncodeDateTime(2024, 9, 30, 10, 30, 0)},
    };
    // The day is cut to the length of the target month, so adding a month and taking it away need
    // not return to the start: 31/01/2024 goes to 29/02/2024, and back to 29/01.
    for (const auto& c : casos)
        EXPECT_EQ(IncMonth(c.de, c.meses), c.para) << c.de.value() << " + " << c.meses;
    EXPECT_THROW(IncMonth(EncodeDate(1, 1, 1), -1), EConvertError);
}

TEST(DateTime, DifferencesAndMonthBounds)
{
    // The later date comes first and the answer is still positive: the order of the arguments does
    // not matter.
    EXPECT_EQ(DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1)), 29);
    // The date changes but only one hour passes; whole 24-hour days are counted, not midnights
    // crossed.
    EXPECT_EQ(DaysBetween(EncodeDateTime(2024, 1, 1, 23, 0, 0), EncodeDate(2024, 1, 2)), 0);
    EXPECT_EQ(MinutesBetween(EncodeTime(8, 0, 0), EncodeTime(17, 48, 0)), 588);
    EXPECT_EQ(StartOfTheMonth(EncodeDateTime(2024, 2, 17, 9, 0, 0)), EncodeDate(2024, 2, 1));
    EXPECT_EQ(DateOf(EndOfTheMonth(EncodeDate(2024, 2, 17))), EncodeDate(2024, 2, 29));
    EXPECT_EQ(DaysInAMonth(2100, 2), 28);
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
}

TEST(DateTime, NowIsSaoPauloTimeUnlessTheEnvironmentSaysOtherwise)
{
    const char* tz = std::getenv("TZ");
    // Stops the test when TZ is unset, since building the std::string below from a null pointer is
    // undefined.
    ASSERT_NE(tz, nullptr);
    if (std::string(tz) != "America/Sao_Paulo")
        GTEST_SKIP() << "TZ=" << tz << " set by the environment";
    // Seconds since 1970 become days, then move to the serial of 01/01/1970: 36526 for 01/01/2000
    // less the 10957 days between gives 25569.
    const double utc =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() / SecsPerDay + 25569;
    // The difference in days is turned into hours; the tolerance of 0.01 hour, 36 seconds, covers
    // the time between the two clock readings.
    EXPECT_NEAR((Now().value() - utc) * HoursPerDay, -3, 0.01); // no daylight saving time since 2019
}

// The local time of an instant matches what the C library answers for it, across the zone's changes of offset (São
// Paulo's daylight saving time began and ended on these instants), before 1970 and before day 0 (1899-12-30), and at
// the edges of a minute.
TEST(DateTime, LocalTimeOfAnInstantMatchesTheCLibrary)
{
    const auto pelaBiblioteca = [](int64_t ms) {
        // Rounds down for negative instants too: -1 ms gives second -1 and 999 ms, where plain
        // division would give second 0 and -1 ms, which is no valid time.
        const int64_t seg = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        const auto t = static_cast<std::time_t>(seg);
        std::tm l{};
        localtime_r(&t, &l);
        // tm_sec may be 60 on a leap second, which is not a second of the day that can be encoded.
        return EncodeDateTime(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min, std::min(l.tm_sec, 59),
                              static_cast<int>(ms - seg * 1000));
    };
    constexpr int64_t inicioHorarioVerao2018 = 1541300400000; // 2018-11-04 03:00 UTC
    constexpr int64_t fimHorarioVerao2019 = 1550368800000;    // 2019-02-17 02:00 UTC
    // The two negative bases are 01/01/1960 and 01/01/1899 in UTC, one before 1970 and the other
    // also before day 0.
    for (const int64_t base : {inicioHorarioVerao2018, fimHorarioVerao2019, int64_t{0}, int64_t{-315619200000},
                                 int64_t{-2240524800000}})
        for (const int64_t delta : {-3600001, -60000, -1, 0, 1, 999, 59999, 60000, 3600000})
        {
            const int64_t ms = base + delta;
            EXPECT_EQ(HoraLocalDeUtc(ms).value(), pelaBiblioteca(ms).value()) << ms;
        }
    // The same thread asked again across the change, in the other direction.
    EXPECT_EQ(HoraLocalDeUtc(inicioHorarioVerao2018 - 1).value(), pelaBiblioteca(inicioHorarioVerao2018 - 1).value());
}
