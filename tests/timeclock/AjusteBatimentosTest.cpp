// Fitting punches to the programmed slots, the ignored-punch store and the limit tests, on days built in memory.
#include "Formatacao.h"
#include "uAjusteBatimentos.h"
#include "uExceptions.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
const TDateTime D1 = EncodeDate(2024, 3, 4); // a Monday

TDateTime hora(const std::string& hhmm)
{
    return EncodeTime(std::stoi(hhmm.substr(0, 2)), std::stoi(hhmm.substr(3, 2)),
                      hhmm.size() > 5 ? std::stoi(hhmm.substr(6, 2)) : 0);
}

// Days from D1 on, each a schedule "08:00 12:00 13:00 17:00", "folga" (a day off without times), or "folga 08:00
// 12:00" (a day off with times). `intervalos` gives the first interval's code to every working day.
TProgramacao programa(const std::vector<std::string>& dias, const std::string& intervalo = "")
{
    TProgramacao p;
    p.iniciar(static_cast<int>(dias.size()));
    for (size_t d = 0; d < dias.size(); ++d)
    {
        TDiaProgramado e;
        e.dia = D1 + static_cast<double>(d);
        std::istringstream in(dias[d]);
        std::string t;
        size_t k = 0;
        while (in >> t)
        {
            if (t == "folga")
                e.folga = true;
            else
                e.horario[k++] = {true, hora(t)};
        }
        const auto programados = programarSlots(e.dia, e.horario, e.folga);
        for (size_t i = 0; i < 8; ++i)
            if (!programados[i].isZero())
                e.programado[i] = programados[i];
        if (!e.folga)
            e.intervalos = {intervalo, "", ""};
        p.setDia(static_cast<int>(d), e);
    }
    return p;
}

// Punches as "d hh:mm[:ss]" with d the day's offset from D1; a trailing "u" marks one informed by a user.
std::vector<TBatimentoBruto> batidas(const std::vector<std::string>& textos)
{
    std::vector<TBatimentoBruto> r;
    for (const auto& t : textos)
    {
        const size_t espaco = t.find(' ');
        const bool usuario = t.back() == 'u';
        const std::string h = t.substr(espaco + 1, t.size() - espaco - 1 - (usuario ? 1 : 0));
        r.push_back({D1 + std::stoi(t.substr(0, espaco)) + hora(h).value(), usuario});
    }
    return r;
}

// Each day of the range with a fitted punch: "d: slot1 slot2 ..." as "dd hh:mm", "-" for an empty slot, the
// trailing empty ones left out.
std::string fitted(TProgramacao& p)
{
    std::string r;
    for (int d = 0; d < p.diasDoPeriodo(); ++d)
    {
        std::string dia;
        std::string pendentes;
        for (int k = 0; k < 8; ++k)
        {
            const TAjuste& s = p.slot(d, k);
            if (s.realizado.isZero())
                pendentes += " -";
            else
            {
                dia += pendentes + " " + FormatDateTime("dd hh:nn", s.realizado) + (s.incluidoPeloUsuario ? "u" : "");
                pendentes.clear();
            }
        }
        if (!dia.empty())
            r += (r.empty() ? "" : " |") + std::to_string(d) + ":" + dia;
    }
    return r;
}

std::string ignoradosDoDia(TControleIgnorado& ign, TDateTime dia)
{
    std::string r;
    while (ign.hasIgnorado(dia))
        r += (r.empty() ? "" : " ") + FormatDateTime("hh:nn", ign.popIgnorado(dia)->hora);
    return r;
}

const TValorLimite SEM_LIMITE(int64_t{1});

struct Caso
{
    const char* nome;
    std::vector<std::string> dias;
    std::vector<std::string> batidas;
    std::string esperado;
    TValorLimite repeticao = SEM_LIMITE;
};

TEST(AjusteBatimentos, punchesGoToTheNearestSlotAhead)
{
    const std::string comercial = "08:00 12:00 13:00 17:00";
    const Caso casos[] = {
        {"four punches",
         {comercial},
         {"0 07:58", "0 12:01", "0 12:59", "0 17:05"},
         "0: 04 07:58 04 12:01 04 12:59 04 17:05"},
        {"only entry and exit", {comercial}, {"0 07:58", "0 17:05"}, "0: 04 07:58 - - 04 17:05"},
        {"a missing lunch return", {comercial}, {"0 07:58", "0 12:01", "0 17:05"}, "0: 04 07:58 04 12:01 - 04 17:05"},
        {"night shift over midnight",
         {"22:00 06:00", "22:00 06:00"},
         {"0 21:55", "1 06:03", "1 22:02", "2 05:58"},
         "0: 04 21:55 05 06:03 |1: 05 22:02 06 05:58"},
        {"two days",
         {comercial, comercial},
         {"0 08:00", "0 17:00", "1 07:50", "1 12:00", "1 13:00", "1 18:10"},
         "0: 04 08:00 - - 04 17:00 |1: 05 07:50 05 12:00 05 13:00 05 18:10"},
        {"user's punch", {comercial}, {"0 08:00u", "0 17:00"}, "0: 04 08:00u - - 04 17:00"},
        {"without a tolerance a repeated punch is fitted",
         {comercial},
         {"0 07:58", "0 08:00", "0 17:00"},
         "0: 04 07:58 04 08:00 - 04 17:00"},
        {"repeated within the tolerance",
         {comercial},
         {"0 07:58", "0 08:00", "0 17:00"},
         "0: 04 07:58 - - 04 17:00",
         TValorLimite(EncodeTime(0, 5, 0))},
        // 40 seconds cut to the minute is no gap at all, so the tolerance does not catch it.
        {"40 seconds apart",
         {comercial},
         {"0 07:58:00", "0 07:58:40", "0 17:00"},
         "0: 04 07:58 04 07:58 - 04 17:00",
         TValorLimite(EncodeTime(0, 5, 0))},
        {"punch on a day off without times",
         {comercial, "folga", comercial},
         {"0 08:00", "0 17:00", "1 09:00", "1 13:00", "2 07:00", "2 17:00"},
         "0: 04 08:00 - - 04 17:00 |1: 05 09:00 05 13:00 |2: 06 07:00 - - 06 17:00"},
    };
    for (const Caso& c : casos)
    {
        TProgramacao p = programa(c.dias);
        TControleIgnorado ign(D1, D1 + static_cast<double>(c.dias.size() - 1));
        ajustarMarcacoes(p, batidas(c.batidas), D1 + static_cast<double>(c.dias.size() - 1), c.repeticao, {}, ign);
        EXPECT_EQ(fitted(p), c.esperado) << c.nome;
    }
}

TEST(AjusteBatimentos, ignoredPunchesAndTheDayAfterTheRange)
{
    const std::string comercial = "08:00 12:00 13:00 17:00";
    {
        // The tolerance sets the repeated punch aside on its day.
        TProgramacao p = programa({comercial});
        TControleIgnorado ign(D1, D1);
        ajustarMarcacoes(p, batidas({"0 07:58", "0 08:01", "0 17:00"}), D1, TValorLimite(EncodeTime(0, 5, 0)), {}, ign);
        EXPECT_EQ(ignoradosDoDia(ign, D1), "08:01");
    }
    {
        // A punch earlier than the one a user already placed in the mirror is ignored.
        TProgramacao p;
        p.iniciar(1);
        TDiaProgramado e;
        e.dia = D1;
        for (size_t i = 0; i < 4; ++i)
            e.horario[i] = {true, hora(comercial.substr(i * 6, 5))};
        const auto prog = programarSlots(D1, e.horario, false);
        for (size_t i = 0; i < 4; ++i)
            e.programado[i] = prog[i];
        e.realizado[0] = D1 + hora("08:05").value();
        p.setDia(0, e);
        TControleIgnorado ign(D1, D1);
        ajustarMarcacoes(p, batidas({"0 07:50", "0 12:00"}), D1, SEM_LIMITE, {}, ign);
        EXPECT_EQ(ignoradosDoDia(ign, D1), "07:50");
        EXPECT_EQ(fitted(p), "0: 04 08:05 04 12:00");
    }
    {
        // Punches placed in the mirror next to the range are passed over.
        TProgramacao p = programa({comercial});
        TControleIgnorado ign(D1, D1);
        ajustarMarcacoes(p, batidas({"0 07:59", "0 17:00"}), D1, SEM_LIMITE,
                         {chaveBatimento(D1 + hora("07:59").value())}, ign);
        EXPECT_EQ(fitted(p), "0: - - - 04 17:00");
    }
    {
        // The day after the range: a punch near it falls to the projected day and is neither written nor ignored.
        TProgramacao p = programa({comercial});
        TControleIgnorado ign(D1, D1);
        ajustarMarcacoes(p, batidas({"0 08:00", "0 17:00", "1 07:55"}), D1, SEM_LIMITE, {}, ign);
        EXPECT_EQ(fitted(p), "0: 04 08:00 - - 04 17:00");
        EXPECT_EQ(ign.getTotalCount(), 0);
        EXPECT_TRUE(p.slot(1, 0).realizado.isZero());
    }
}

TEST(AjusteBatimentos, theProgramOfADay)
{
    TProgramacao p = programa({"08:00 12:00 13:00 17:00", "folga", "folga 09:00 13:00"}, "P");
    const TAjuste& s1 = p.slot(0, 1);
    EXPECT_TRUE(s1.preAssinalado && s1.intervalo && !s1.ficticio);
    EXPECT_FALSE(p.slot(0, 0).preAssinalado || p.slot(0, 3).preAssinalado);
    // A day off without times: every slot fictitious; after the first day, slot 1 is the previous day's plus a day.
    EXPECT_TRUE(p.slot(1, 0).ficticio);
    EXPECT_FALSE(p.slot(1, 0).folgaComHorario);
    EXPECT_EQ(p.slot(1, 0).programado, p.slot(0, 0).programado + 1);
    // A day off with times projects them and attracts punches by them.
    EXPECT_TRUE(p.slot(2, 0).ficticio && p.slot(2, 0).folgaComHorario);
    EXPECT_EQ(FormatDateTime("dd hh:nn", p.slot(2, 1).programado), "06 13:00");
    // The projected day after the range copies the last day a day later.
    EXPECT_TRUE(p.slot(3, 0).diaProjetado);
    EXPECT_EQ(p.slot(3, 1).programado, p.slot(2, 1).programado + 1);
}

TEST(AjusteBatimentos, preMarkedIntervalSlots)
{
    // Slots 2 and 3 border a pre-marked interval; with slots 1 and 4 punched both get theirs.
    std::array<bool, 8> R{true, false, false, true, false, false, false, false};
    const std::array<bool, 8> P{false, true, true, false, false, false, false, false};
    EXPECT_TRUE(slotPreAssinalavel(1, R, P));
    EXPECT_TRUE(slotPreAssinalavel(2, R, P));
    // Without the exit the interval's entry has nothing to close it.
    R[3] = false;
    EXPECT_FALSE(slotPreAssinalavel(2, R, P));
    R[0] = false;
    EXPECT_FALSE(slotPreAssinalavel(1, R, P));
}

TEST(ControleIgnorado, keepsSixPunchesADayLastInFirstOut)
{
    TControleIgnorado ign(D1, D1 + 1);
    for (int m = 1; m <= 7; ++m)
        ign.pushIgnorado(D1 + hora("08:0" + std::to_string(m)).value(), m == 2);
    ign.pushIgnorado(D1 - 1, false);                         // before the range: dropped
    ign.pushIgnorado(D1 + 5 + hora("09:00").value(), false); // after it: the last day
    EXPECT_EQ(ign.getTotalCount(), 7);
    EXPECT_EQ(ignoradosDoDia(ign, D1 + 1), "09:00");
    EXPECT_EQ(ignoradosDoDia(ign, D1), "08:06 08:05 08:04 08:03 08:02 08:01");
    EXPECT_FALSE(ign.popIgnorado(D1 + 3).has_value());
    EXPECT_THROW(
        {
            try
            {
                ign.popIgnorado(D1);
            }
            catch (const EBaseException& e)
            {
                EXPECT_STREQ(e.what(), "Não há batimentos ignorados no dia especificado");
                throw;
            }
        },
        EBaseException);
    ign.pushIgnorado(D1, true);
    ign.Clear();
    EXPECT_FALSE(ign.hasIgnorado(D1));
}

TEST(LimitesPonto, toMinuteComparisonsAndTheUnsetLimit)
{
    const TValorLimite cinco(EncodeTime(0, 5, 0));
    const TValorLimite nulo = Variant::Null();
    struct L
    {
        const TValorLimite& limite;
        TDateTime valor;
        bool supera, menorIgual, igualOuSupera;
    };
    const L casos[] = {
        {cinco, EncodeTime(0, 5, 59), false, true, true}, // cut to 00:05
        {cinco, EncodeTime(0, 6, 0), true, false, true},
        {cinco, EncodeTime(0, 4, 0), false, true, false},
        {cinco, EncodeTime(0, 0, 40), false, false, false}, // nothing once cut
        {SEM_LIMITE, EncodeTime(0, 1, 0), true, false, false},
        {SEM_LIMITE, TDateTime(1.0), true, false, true}, // the unset 1 reached as one day
        {nulo, EncodeTime(0, 1, 0), true, false, true},
    };
    for (const L& c : casos)
    {
        EXPECT_EQ(superaLimite(c.limite, c.valor), c.supera) << c.valor.value();
        EXPECT_EQ(menorIgualLimite(c.limite, c.valor), c.menorIgual) << c.valor.value();
        EXPECT_EQ(igualOuSuperaLimite(c.limite, c.valor), c.igualOuSupera) << c.valor.value();
    }
}
} // namespace
