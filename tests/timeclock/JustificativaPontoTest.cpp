// The hour fields of the manager's justification page: durations shown as "HH:MM" with the days counted into the
// hours (at most 99), and the typed "HH:MM" read back as a duration.
#include "wHomeGestorJustificativaPonto.h"

#include <gtest/gtest.h>

namespace
{

TDateTime minutos(double m)
{
    return TDateTime(m / 1440.0);
}

TEST(JustificativaPonto, HourFieldsCountTheDaysIntoTheHoursUpTo99)
{
    const struct
    {
        double minutos;
        const char* texto;
    } casos[] = {
        {0, "00:00"},
        {450, "07:30"},
        // 08:20 is no whole number of minutes in binary: cutting the fraction would read 08:19.
        {500, "08:20"},
        {23 * 60 + 59, "23:59"},
        {30 * 60, "30:00"},
        {96 * 60, "96:00"},
        {99 * 60 + 59, "99:59"},
        {100 * 60, "99:00"},
        {130 * 60 + 15, "99:15"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TWebHomeGestorJustificativaPonto::getFormatoHora(minutos(c.minutos)), c.texto) << c.minutos;
}

TEST(JustificativaPonto, TypedHoursAreReadBackAsADuration)
{
    const struct
    {
        const char* texto;
        double minutos;
    } casos[] = {
        {"", 0},         {":", 0},      {" : ", 0},     {"07:30", 450}, {"30:00", 1800},
        {"99:59", 5999}, {"ab:15", 15}, {"07:3_", 420}, {"07", 420},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(TWebHomeGestorJustificativaPonto::getCargaHorariaTotal(c.texto).value() * 1440, c.minutos, 1e-6)
            << '"' << c.texto << '"';
    // What the field shows reads back the same.
    EXPECT_EQ(TWebHomeGestorJustificativaPonto::getFormatoHora(
                  TWebHomeGestorJustificativaPonto::getCargaHorariaTotal("42:05")),
              "42:05");
}

} // namespace
