// Where a schedule's slots land on the calendar.
#include "uPontoProgramado.h"

#include <gtest/gtest.h>

namespace
{
// Each case goes through programarSlots for 2024-03-01 and all eight returned slots are compared
// as hours from that day's midnight. A slot on the following day therefore reads above 24: the
// 06:00 exit after a 22:00 entry is 30, and the second 08:00 of the 24-hour stretch is 32.
TEST(ProgramarSlots, midnightAndTwentyFourHourStretches)
{
    const auto h = [](int hh, int mm) { return THorarioSlot{true, EncodeTime(hh, mm, 0)}; };
    const THorarioSlot nada;
    const TDateTime dia = EncodeDate(2024, 3, 1);
    struct Caso
    {
        const char* nome;
        std::array<THorarioSlot, 8> horario;
        // When set, all eight results must be empty even though the case carries times.
        bool folga;
        std::array<double, 8> esperado; // hours from the day's midnight; -1 none
    };
    const Caso casos[] = {
        {"day",
         {h(8, 0), h(12, 0), h(13, 0), h(17, 0), nada, nada, nada, nada},
         false,
         {8, 12, 13, 17, -1, -1, -1, -1}},
        {"night 22-06",
         {h(22, 0), h(6, 0), nada, nada, nada, nada, nada, nada},
         false,
         {22, 30, -1, -1, -1, -1, -1, -1}},
        {"night with break after midnight",
         {h(22, 0), h(2, 0), h(3, 0), h(6, 0), nada, nada, nada, nada},
         false,
         {22, 26, 27, 30, -1, -1, -1, -1}},
        {"24 hours", {h(8, 0), h(8, 0), nada, nada, nada, nada, nada, nada}, false, {8, 32, -1, -1, -1, -1, -1, -1}},
        // An entry equal to the previous exit stays on the same day.
        {"entry at exit time",
         {h(8, 0), h(12, 0), h(12, 0), h(17, 0), nada, nada, nada, nada},
         false,
         {8, 12, 12, 17, -1, -1, -1, -1}},
        {"day off", {h(8, 0), h(12, 0), nada, nada, nada, nada, nada, nada}, true, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& caso : casos)
    {
        const auto r = programarSlots(dia, caso.horario, caso.folga);
        for (size_t i = 0; i < 8; ++i)
        {
            // An empty slot becomes -1 before any subtraction. The difference of two dates is in
            // days, hence the factor 24.
            const double horas = r[i].isZero() ? -1 : (r[i] - dia) * 24;
            // Times are binary fractions of a day, so exact equality could fail.
            EXPECT_NEAR(horas, caso.esperado[i], 1e-6) << caso.nome << " slot " << i + 1;
        }
    }
}
} // namespace
