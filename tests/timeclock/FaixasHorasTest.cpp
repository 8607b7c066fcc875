/*
 * Tests how worked hours are split over overtime bands: day hours fill the bands in order, then
 * night hours go to bands that accept them, starting in the room the day hours left. Bands are
 * made by faixa with names and coefficients derived from their number, and the result is turned
 * into a short text of modality, event and minutes for comparison. Separate tests cover night-only
 * splits, the fields copied to night entries, rounding of day fractions and the letters of day
 * types.
 */
#include "uFaixasHoras.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
TDateTime h(double horas)
{
    // TDateTime counts in days, so hours are divided by 24.
    return TDateTime(horas / 24);
}

// A day band: the events name the band ("E1", "E2" ...) and its night twin ("N1" ...), unless the night events
// are the same as the day ones.
THorasPorFaixa faixa(int n, double horas, bool noturna, bool mesmosEventos = false)
{
    THorasPorFaixa f = THorasPorFaixa::novo("E" + std::to_string(n), "S" + std::to_string(n), noturna, h(horas));
    f.eventoPagto = "P" + std::to_string(n);
    // The four coefficients start from 1, 2, 3 and 4, so band 2 carries 1.2, 2.2, 3.2 and 4.2 and
    // a value taken from the wrong field cannot pass for the right one.
    f.coeficiente = 1 + n / 10.0;
    f.coeficienteSaida = 2 + n / 10.0;
    f.evento_noturno_de_folga = (mesmosEventos ? "E" : "N") + std::to_string(n);
    f.evento_noturno_com_escala = (mesmosEventos ? "S" : "NS") + std::to_string(n);
    f.evento_pagto_noturno = (mesmosEventos ? "P" : "NP") + std::to_string(n);
    f.coeficienteHENoturno = 3 + n / 10.0;
    f.coeficienteHEPagtoNoturno = 4 + n / 10.0;
    return f;
}

// The split as "modality event minutes" entries, which is what a reader of a failure wants to see.
std::string texto(const THorasPorFaixas& r)
{
    // Minutes are rounded because day fractions are inexact: a band of 120 minutes may be held as
    // slightly less.
    std::ostringstream s;
    for (const auto& e : r)
        s << (s.tellp() > 0 ? " | " : "") << e.modalidade << " " << e.evento_de_folga << " "
          << std::llround(e.horas.value() * MinsPerDay);
    return s.str();
}

TEST(FaixasHoras, dayHoursFillTheBandsInOrder)
{
    const THorasPorFaixas semNoite = {faixa(1, 2, false), faixa(2, 2, false), faixa(3, 10, false)};
    const THorasPorFaixas soTerceira = {faixa(1, 2, false), faixa(2, 2, false), faixa(3, 10, true)};
    const THorasPorFaixas segundaComNoite = {faixa(1, 2, false), faixa(2, 4, true), faixa(3, 10, true)};
    const THorasPorFaixas mesmosEventos = {faixa(1, 2, false), faixa(2, 4, true, true), faixa(3, 10, true, true)};
    // For 7 h with 3 at night over bands of 2, 4 and 10, the 4 day hours take band 1 and half of
    // band 2; night takes the 2 h left there and 1 h of band 3. With shared events, band 2 gives a
    // single entry of 120 + 120 = 240 instead.
    const struct
    {
        const char* caso;
        const THorasPorFaixas& faixas;
        double totais, noturnas;
        const char* esperado;
    } casos[] = {
        {"3 h over 2, 2, 10", semNoite, 3, 0, "D E1 120 | D E2 60"},
        {"a band filled exactly", semNoite, 4, 0, "D E1 120 | D E2 120"},
        {"beyond the last band", semNoite, 20, 0, "D E1 120 | D E2 120 | D E3 600"},
        {"no band takes night hours: split with the day", semNoite, 5, 1, "D E1 120 | D E2 120 | D E3 60"},
        {"night hours go to the band that takes them", soTerceira, 5, 1, "D E1 120 | D E2 120 | N N3 60"},
        {"night hours start in the room left", segundaComNoite, 4, 1, "D E1 120 | D E2 60 | N N2 60"},
        {"night hours overflow to the next band", segundaComNoite, 7, 3, "D E1 120 | D E2 120 | N N2 120 | N N3 60"},
        {"same night events join the day entry", mesmosEventos, 4, 1, "D E1 120 | D E2 120"},
        {"same events, overflowing", mesmosEventos, 7, 3, "D E1 120 | D E2 240 | N E3 60"},
        {"all hours at night: no empty day entry", segundaComNoite, 3, 3, "N N2 180"},
        {"zero hours", semNoite, 0, 0, ""},
        {"negative hours", semNoite, -1, 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(repartirHoras(c.faixas, h(c.totais), h(c.noturnas))), c.esperado) << c.caso;
}

TEST(FaixasHoras, allHoursAtNightStartInTheFirstNightBand)
{
    // With no day hours, the night starts in band 1: 2 h there and 1 h in band 2.
    const THorasPorFaixas faixas = {faixa(1, 2, true), faixa(2, 10, true)};
    EXPECT_EQ(texto(repartirHoras(faixas, h(3), h(3))), "N N1 120 | N N2 60");
    // Night hours above the total leave no day hours, not a negative share.
    EXPECT_EQ(texto(repartirHoras(faixas, h(1), h(3))), "N N1 120 | N N2 60");
}

TEST(FaixasHoras, nightEntriesCarryTheNightEventsAndCoefficients)
{
    // Of the 3 day hours, 2 fill band 1 and 1 goes to band 2, where the night hour also fits.
    // Entries 1 and 2 therefore come from the same band and differ only by day and night fields.
    const THorasPorFaixas faixas = {faixa(1, 2, false), faixa(2, 10, true)};
    const THorasPorFaixas r = repartirHoras(faixas, h(4), h(1));
    // The size check is fatal because the entries are indexed right after it.
    ASSERT_EQ(r.size(), 3u);
    const THorasPorFaixa& dia = r[1];
    EXPECT_EQ(dia.modalidade, "D");
    EXPECT_EQ(dia.evento_com_escala, "S2");
    EXPECT_EQ(dia.eventoPagto, "P2");
    EXPECT_DOUBLE_EQ(dia.coeficiente, 1.2);
    EXPECT_DOUBLE_EQ(dia.coeficienteSaida, 2.2);
    const THorasPorFaixa& noite = r[2];
    EXPECT_EQ(noite.modalidade, "N");
    EXPECT_EQ(noite.evento_de_folga, "N2");
    EXPECT_EQ(noite.evento_com_escala, "NS2");
    EXPECT_EQ(noite.eventoPagto, "NP2");
    EXPECT_DOUBLE_EQ(noite.coeficiente, 3.2);
    EXPECT_DOUBLE_EQ(noite.coeficienteSaida, 4.2);
    EXPECT_EQ(noite.horas, h(1));
}

TEST(FaixasHoras, hoursThatAreSumsOfDayFractionsFillABandExactly)
{
    // 08:00 + 01:00 - 07:00 as day fractions is a hair off 2 h; it must neither spill 0 minutes into the next band
    // nor leave the first short.
    const TDateTime totais(8.0 / 24 + 1.0 / 24 - 7.0 / 24);
    const THorasPorFaixas r = repartirHoras({faixa(1, 2, false), faixa(2, 2, false)}, totais, TDateTime(0));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].horas, h(2));
}

TEST(FaixasHoras, dayTypeLetters)
{
    const std::pair<TTipoDia, char> casos[] = {
        {tdNormal, 'N'}, {tdSabado, 'S'}, {tdDomingo, 'D'}, {tdRepouso, 'R'}, {tdFeriado, 'F'}};
    for (const auto& [tipo, letra] : casos)
        EXPECT_EQ(letraTipoFaixa(tipo), letra) << tipo;
}
} // namespace
