// The daily rules of the calculation run on hand-worked days: worked hours, absences and overtime, the surplus-pair
// matching, night windows, the inter-shift rest, standby windows and the day's irregularities.
#include "Formatacao.h"
#include "uFuncoesPonto.h"
#include "uRegrasDiaPonto.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// 2024-03-05 is a Tuesday and 2024-03-10 a Sunday. The weekday matters to the case with
// domingoExtra, so neither date can be moved freely.
const TDateTime TERCA = EncodeDate(2024, 3, 5);
const TDateTime DOMINGO = EncodeDate(2024, 3, 10);

// Reads the hour from characters 0-1 and the minutes from characters 3-4, so the leading zero is
// required: "8:30" would come out as 08:00. The result carries no date and also serves as a
// duration.
TDateTime hora(const std::string& hhmm)
{
    return EncodeTime(std::stoi(hhmm.substr(0, 2)), std::stoi(hhmm.substr(3, 2)), 0);
}

// "hh:mm", or "+hh:mm" for the next day, on the day `data`; "-" is no time.
TDateTime em(TDateTime data, const std::string& t)
{
    if (t == "-")
        return TDateTime();
    // The plus sign is cut off first because hora reads fixed positions. On TERCA, "+06:00"
    // becomes 2024-03-06 06:00; no more than one day can be added this way.
    if (t[0] == '+')
        return data + 1 + hora(t.substr(1)).value();
    return data + hora(t).value();
}

// A limit the group leaves empty.
const TValorLimite VAZIO(int64_t{1});

// A limit that is filled in, as opposed to VAZIO: "00:10" is ten minutes.
TValorLimite limite(const std::string& hhmm)
{
    return TValorLimite(hora(hhmm));
}

// Gives each caller its own baseline with empty tolerances and limits, so a case fills in only
// what it is about and its changes do not reach the next one.
TControles controlesVazios()
{
    TControles c;
    c.carencia.extra = c.carencia.atraso = c.carencia.adicional = c.carencia.repeticao = VAZIO;
    c.limite.extraRegular = c.limite.atrasoDiario = c.limite.extraDiario = VAZIO;
    c.processarPonto = true;
    return c;
}

// A day from two lines of eight slots each: programmed and real.
TDiaPonto dia(TDateTime data, const std::string& programado, const std::string& realizado,
              const std::string& carga = "08:00")
{
    TDiaPonto d;
    d.data = data;
    d.tabela = true;
    // The workload is the value passed in, not the sum of the programmed pairs. The shifts from
    // 21:00 to 06:00 keep 08:00 although the pair spans nine hours, and they still expect no
    // overtime.
    d.cargaHoraria = hora(carga);
    std::istringstream p(programado), r(realizado);
    std::string t;
    // A line with fewer than eight entries leaves the remaining slots empty, an empty line leaves
    // that whole side empty, and entries past the eighth are ignored. A missing punch in the
    // middle must be written as "-" or the later ones shift forward.
    for (size_t i = 0; i < 8 && p >> t; ++i)
        d.prog[i] = em(data, t);
    for (size_t i = 0; i < 8 && r >> t; ++i)
        d.real[i] = em(data, t);
    return d;
}

// A quantity that was not booked prints as "-" and a booked zero as "00:00", so the expected texts
// tell the two apart.
std::string hhmm(const std::optional<TDateTime>& v)
{
    return v ? getTextMais24Horas(*v) : "-";
}

// "trab extras faltas noturnas" of the day.
std::string horas(const THorasDia& h)
{
    return hhmm(h.trabalhadas) + " " + hhmm(h.extras) + " " + hhmm(h.faltas) + " " + hhmm(h.noturnas);
}

// The two pairs of four hours add up to the default workload of dia.
const std::string COMERCIAL = "08:00 12:00 13:00 17:00 - - - -";

struct TCasoHoras
{
    const char* nome;
    // Runs after the baseline, the night window and the day are built, and may change all three.
    // Left empty when the case needs no change.
    std::function<void(TControles&, TConfigNoturno&, TDiaPonto&)> ajustar;
    TDateTime data;
    std::string programado;
    std::string realizado;
    const char* esperado; // trab extras faltas noturnas
};

class HorasDoDia : public testing::TestWithParam<TCasoHoras>
{
};

// Compares the four quantities as one text, so a failure shows the whole day at once. The rest
// between shifts is passed as a default TInterjornada, with no previous exit or minimum; it has
// its own test further down.
TEST_P(HorasDoDia, givesTheDaysQuantities)
{
    const TCasoHoras& caso = GetParam();
    TControles c = controlesVazios();
    TConfigNoturno n;
    // The window from 22:00 to 05:00 holds seven hours, which is the night part of a shift from
    // 21:00 to 06:00. With extensao the hour up to the 06:00 exit joins it and the result is
    // 08:00.
    n.inicio = hora("22:00");
    n.fim = hora("05:00");
    TDiaPonto d = dia(caso.data, caso.programado, caso.realizado);
    // Calling an empty std::function throws, so cases without an adjustment are skipped here.
    if (caso.ajustar)
        caso.ajustar(c, n, d);
    TRegrasDiaPonto regras(c, n);
    EXPECT_EQ(horas(regras.calcularHoras(d, TInterjornada())), caso.esperado);
}

// The tolerance decides whether a deviation counts at all, it is not subtracted from it: an exit
// at 17:08 gives no overtime, while 17:12 gives the full 12 minutes and not 2. The two-hour daily
// limit is high enough not to interfere.
void toleranciaExtra10(TControles& c, TConfigNoturno&, TDiaPonto&)
{
    c.carencia.extra = limite("00:10");
    c.limite.extraDiario = limite("02:00");
}

// The same principle for delays: an entry at 08:08 books no absence, and one at 08:15 books all 15
// minutes.
void toleranciaAtraso10(TControles& c, TConfigNoturno&, TDiaPonto&)
{
    c.carencia.atraso = limite("00:10");
    c.limite.atrasoDiario = limite("01:00");
}

// Worked time follows the real punches whatever becomes of the deviation: leaving at 17:08 is
// 08:08 worked even when the eight minutes are not overtime. With both lunch punches missing,
// 08:00 to 17:00 is one span of nine hours. The table is initialised at run time in order of
// definition, so TERCA, DOMINGO, VAZIO and COMERCIAL have to stay above it.
const TCasoHoras casosHoras[] = {
    {"exactlyTheProgrammedPunches", {}, TERCA, COMERCIAL, "08:00 12:00 13:00 17:00", "08:00 - - -"},
    {"exitEightMinutesLateWithinTolerance", toleranciaExtra10, TERCA, COMERCIAL, "08:00 12:00 13:00 17:08",
     "08:08 - - -"},
    {"exitTwelveMinutesLateBeyondTolerance", toleranciaExtra10, TERCA, COMERCIAL, "08:00 12:00 13:00 17:12",
     "08:12 00:12 - -"},
    {"dailyLimitExceededMakesEveryMinuteCount",
     [](TControles& c, TConfigNoturno&, TDiaPonto&) {
         // Five minutes early plus twelve late make 17, which exceeds the daily limit of 15. The
         // five minutes then count too, although they are within the tolerance, and the result is
         // 00:17 instead of 00:12.
         c.carencia.extra = limite("00:10");
         c.limite.extraDiario = limite("00:15");
     },
     TERCA, COMERCIAL, "07:55 12:00 13:00 17:12", "08:17 00:17 - -"},
    {"lateEntryWithinTolerance", toleranciaAtraso10, TERCA, COMERCIAL, "08:08 12:00 13:00 17:00", "07:52 - - -"},
    {"lateEntryBeyondTolerance", toleranciaAtraso10, TERCA, COMERCIAL, "08:15 12:00 13:00 17:00", "07:45 - 00:15 -"},
    {"lateEntryOfRuleTwoGoesToTheRuleSum",
     [](TControles& c, TConfigNoturno&, TDiaPonto&) {
         // The limits equal those of toleranciaAtraso10, where eight minutes late leave no trace.
         // Under this rule the same eight minutes are booked as 00:08 of absence.
         c.carencia.regra = "2";
         c.carencia.atraso = limite("00:10");
         c.limite.atrasoDiario = limite("01:00");
     },
     TERCA, COMERCIAL, "08:08 12:00 13:00 17:00", "07:52 - 00:08 -"},
    {"missingExitIsAProbableAbsence", {}, TERCA, COMERCIAL, "08:00 12:00 13:00 -", "04:00 - 04:00 -"},
    {"missingLunchPunchesMakeOneSpanAndTheBreakIsOvertime", {}, TERCA, COMERCIAL, "08:00 - - 17:00", "09:00 01:00 - -"},
    {"wholeDayMissed", {}, TERCA, COMERCIAL, "- - - -", "- - 08:00 -"},
    {"sundayWithSundayOvertimeIsAllOvertime", [](TControles& c, TConfigNoturno&, TDiaPonto&) { c.domingoExtra = true; },
     DOMINGO, COMERCIAL, "09:00 12:00 13:00 17:00", "07:00 07:00 - -"},
    {"terminationDayWritesNoAbsence", [](TControles&, TConfigNoturno&, TDiaPonto& d) { d.podeCalcularFalta = false; },
     TERCA, COMERCIAL, "09:00 12:00 13:00 17:00", "07:00 - - -"},
    {"hourlyLeaveCoversTheAbsence",
     [](TControles&, TConfigNoturno&, TDiaPonto& d) {
         // Entering at 10:00 is two hours late; the leave covers 01:30 of them and 00:30 remains
         // as absence.
         d.afastamentoHoras = true;
         d.horasAfastamento = hora("01:30");
     },
     TERCA, COMERCIAL, "10:00 12:00 13:00 17:00", "06:00 - 00:30 -"},
    {"flexibleScheduleComparesOnlyTheTotal",
     [](TControles& c, TConfigNoturno&, TDiaPonto&) { c.horarioFlexivel = true; }, TERCA, COMERCIAL,
     "09:00 12:00 13:00 18:30", "08:30 00:30 - -"},
    {"flexibleScheduleShortDay", [](TControles& c, TConfigNoturno&, TDiaPonto&) { c.horarioFlexivel = true; }, TERCA,
     COMERCIAL, "10:00 12:00 13:00 18:00", "07:00 - 01:00 -"},
    {"nightShiftAcrossMidnight", {}, TERCA, "21:00 +06:00 - - - - - -", "21:00 +06:00", "09:00 - - 07:00"},
    {"nightShiftWithTheWindowExtended", [](TControles&, TConfigNoturno& n, TDiaPonto&) { n.extensao = true; }, TERCA,
     "21:00 +06:00 - - - - - -", "21:00 +06:00", "09:00 - - 08:00"},
    {"nightHoursReducedByTheCoefficient",
     [](TControles& c, TConfigNoturno&, TDiaPonto&) {
         // The window is not extended here: its seven hours times 8/7 give 08:00. Only the night
         // quantity is converted, worked time stays at 09:00.
         c.calcularHoraNoturnaReduzida = true;
         c.coeficienteHoraNoturna = 8.0 / 7.0;
     },
     TERCA, "21:00 +06:00 - - - - - -", "21:00 +06:00", "09:00 - - 08:00"},
    {"eveningShiftTouchesTheNextWindow", {}, TERCA, "13:00 22:30 - - - - - -", "13:00 22:30", "09:30 - - 00:30"},
    {"nightWindowWithoutTheBreak", [](TControles&, TConfigNoturno& n, TDiaPonto&) { n.descontaIntervalo = true; },
     TERCA, "21:00 +00:00 +01:00 +06:00 - - - -", "21:00 +00:00 +01:00 +06:00", "08:00 - - 06:00"},
    {"nightOvertimeOfALateExit",
     {},
     TERCA,
     "14:00 18:00 19:00 22:00 - - - -",
     "14:00 18:00 19:00 23:00",
     "08:00 01:00 - 01:00"},
    {"surplusPairBetweenProgrammedPairsIsOvertime",
     {},
     TERCA,
     COMERCIAL,
     "08:00 12:00 12:20 12:40 13:00 17:00",
     "08:20 00:20 - -"},
    {"surplusPairsWithAFlexibleBreakAndOneProgrammedPair",
     [](TControles& c, TConfigNoturno&, TDiaPonto& d) {
         // The single programmed pair contains no break, so its length is known only from
         // duracaoIntervalo. The real hour from 12:00 to 13:00 matches it and costs nothing.
         c.controlaIntervalo = c.intervaloFlexivel = true;
         d.duracaoIntervalo = hora("01:00");
     },
     TERCA, "08:00 17:00 - - - - - -", "07:50 12:00 13:00 17:20", "08:30 00:30 - -"},
    {"surplusPairsWithALongBreak",
     [](TControles& c, TConfigNoturno&, TDiaPonto& d) {
         // The break from 12:00 to 13:30 lasts 90 minutes against 60 programmed. Only the excess
         // of 30 becomes absence, and worked time is 4:00 plus 3:30.
         c.controlaIntervalo = c.intervaloFlexivel = true;
         d.duracaoIntervalo = hora("01:00");
     },
     TERCA, "08:00 17:00 - - - - - -", "08:00 12:00 13:30 17:00", "07:30 - 00:30 -"},
};
// GoogleTest builds the test name from nome, so it must be unique, not empty, and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, HorasDoDia, testing::ValuesIn(casosHoras),
                         [](const auto& info) { return std::string(info.param.nome); });

// Calls the matching step on its own instead of through calcularHoras. Delays and overtime come
// back as plain values, so nothing booked reads "00:00" here and not "-", while worked time is
// left in the accumulator.
TEST(RegrasDiaPonto, surplusMatchingBooksTheBreakAgainstTheProgrammedLength)
{
    // One programmed pair, real pairs 07:50-12:00 and 13:00-17:20: 10 min early, 20 min late, a 60-min break as
    // programmed.
    TControles c = controlesVazios();
    c.controlaIntervalo = c.intervaloFlexivel = true;
    TConfigNoturno n;
    TDiaPonto d = dia(TERCA, "08:00 17:00 - - - - - -", "07:50 12:00 13:00 17:20");
    d.duracaoIntervalo = hora("01:00");
    TRegrasDiaPonto regras(c, n);
    TAcumuladoDia a;
    const auto [atrasos, extras] = regras.calcularAtrasosExtras(d, a);
    EXPECT_EQ(getTextMais24Horas(atrasos), "00:00");
    EXPECT_EQ(getTextMais24Horas(extras), "00:30");
    EXPECT_EQ(getTextMais24Horas(a.trabalhadas), "08:30");

    // A programmed pair left without any real pair before the next real entry is a delay, and so is the gap before
    // an entry that lies closer to the previous exit than to its programmed entry.
    TControles porPar = controlesVazios();
    // The missed pair from 10:30 to 12:00 gives 1:30 and the gap from 15:00 to 15:10 gives 0:10,
    // together 01:40. The 15:10 entry is ten minutes from the previous exit but 2:10 from the
    // programmed 13:00.
    TDiaPonto d2 = dia(TERCA, "08:00 10:00 10:30 12:00 13:00 17:00 - -", "08:00 10:00 13:00 15:00 15:10 17:00");
    TRegrasDiaPonto regras2(porPar, n);
    TAcumuladoDia a2;
    const auto [atrasos2, extras2] = regras2.calcularAtrasosExtras(d2, a2);
    EXPECT_EQ(getTextMais24Horas(atrasos2), "01:40");
    EXPECT_EQ(getTextMais24Horas(extras2), "00:00");
}

// A window crosses midnight, so one calendar day meets two of them: for the 5th, atual began the
// evening before and ends at 05:00, and proximo begins at 22:00 and ends on the 6th. A shift
// starting at 21:00 reaches only the second.
TEST(RegrasDiaPonto, nightWindowOfTheDayAndTheNext)
{
    TControles c = controlesVazios();
    TConfigNoturno n;
    n.inicio = hora("22:00");
    n.fim = hora("05:00");
    TRegrasDiaPonto regras(c, n);
    const TDiaNoturno j = regras.getDiaNoturno(dia(TERCA, "", "21:00 +06:00"));
    EXPECT_EQ(FormatDateTime("dd hh:nn", j.atual.noturnoInicio), "04 22:00");
    EXPECT_EQ(FormatDateTime("dd hh:nn", j.atual.noturnoFim), "05 05:00");
    EXPECT_EQ(FormatDateTime("dd hh:nn", j.proximo.noturnoInicio), "05 22:00");
    EXPECT_EQ(FormatDateTime("dd hh:nn", j.proximo.noturnoFim), "06 05:00");
    // The night part of an overtime interval.
    EXPECT_EQ(getTextMais24Horas(regras.getHorasNoturnas(dia(TERCA, "", ""), em(TERCA, "21:30"), em(TERCA, "23:00"))),
              "01:00");
    // This hour lies between the end of one window and the start of the next, and must give zero,
    // not a negative overlap.
    EXPECT_EQ(getTextMais24Horas(regras.getHorasNoturnas(dia(TERCA, "", ""), em(TERCA, "17:00"), em(TERCA, "18:00"))),
              "00:00");
}

// The last exit is placed on the day before TERCA, the real and programmed entries on TERCA
// itself.
struct TCasoInterjornada
{
    const char* nome;
    const char* ultimaSaida;
    const char* entrada;
    const char* programada;
    const char* esperado;
};

// With a minimum of 11 hours, leaving at 23:00 and entering at 08:00 is nine hours of rest and two
// short. Coming in before the programmed time does not enlarge the shortfall: with 09:00
// programmed it is one hour, as if the rest had run until then, and with 11:00 programmed nothing
// is left. Exactly 11 hours, from 21:00 to 08:00, is enough.
TEST(RegrasDiaPonto, interShiftRestShortfallIsOvertime)
{
    const TCasoInterjornada casos[] = {
        {"nine hours of rest", "23:00", "08:00", "08:00", "02:00"},
        {"came in an hour early", "23:00", "08:00", "09:00", "01:00"},
        {"came in three hours early", "23:00", "08:00", "11:00", "00:00"},
        {"enough rest", "21:00", "08:00", "08:00", "00:00"},
    };
    TControles c = controlesVazios();
    TConfigNoturno n;
    for (const auto& caso : casos)
    {
        TInterjornada i;
        i.ativo = true;
        i.minimo = hora("11:00");
        i.ultimaSaida = em(TERCA - 1, caso.ultimaSaida);
        i.primeiroDisponivel = true;
        i.primeiroReal = em(TERCA, caso.entrada);
        i.primeiroProgramado = em(TERCA, caso.programada);
        TRegrasDiaPonto regras(c, n);
        TAcumuladoDia a;
        regras.calcularHorasInterjornada(i, a);
        EXPECT_EQ(getTextMais24Horas(a.horasInterjornada), caso.esperado) << caso.nome;
        // The same amount has to appear in the overtime as well as in its own total.
        EXPECT_EQ(getTextMais24Horas(a.extras), caso.esperado) << caso.nome;
    }

    // Through the day's hours: the shortfall is the day's overtime and sets code 22.
    TInterjornada i;
    i.ativo = true;
    i.minimo = hora("11:00");
    i.ultimaSaida = em(TERCA - 1, "23:00");
    i.primeiroDisponivel = true;
    i.primeiroReal = i.primeiroProgramado = em(TERCA, "08:00");
    TRegrasDiaPonto regras(c, n);
    const TDiaPonto d = dia(TERCA, COMERCIAL, "08:00 12:00 13:00 17:00");
    const THorasDia h = regras.calcularHoras(d, i);
    // The punches match the schedule exactly, so the two hours of overtime come from the short
    // rest alone and worked time does not grow.
    EXPECT_EQ(horas(h), "08:00 02:00 - -");
    const uint32_t irr = regras.tratarIrregularidade(d, *h.trabalhadas, h.faltas, h.extras, h.horasInterjornada);
    EXPECT_EQ(irr, (1u << 22) | (1u << 7)); // no regular-overtime limit: every overtime minute is irregular
}

// The quantities are given by hand and not calculated, which keeps these cases independent of
// calcularHoras. They must agree with the punches of the row, and an empty text means that the
// quantity is absent.
struct TCasoIrregularidade
{
    const char* nome;
    std::function<void(TControles&, TDiaPonto&)> ajustar;
    std::string programado;
    std::string realizado;
    const char* trab;
    const char* faltas;
    const char* extras;
    std::vector<int> codigos;
};

class IrregularidadesDoDia : public testing::TestWithParam<TCasoIrregularidade>
{
};

// Every case starts with ten minutes of tolerance for delays and three hours of regular overtime,
// which ajustar may still change. The last argument is an empty time, so no shortfall of rest
// between shifts takes part.
TEST_P(IrregularidadesDoDia, findsTheDaysCodes)
{
    const TCasoIrregularidade& caso = GetParam();
    TControles c = controlesVazios();
    c.carencia.atraso = limite("00:10");
    c.limite.extraRegular = limite("03:00");
    TConfigNoturno n;
    TDiaPonto d = dia(TERCA, caso.programado, caso.realizado);
    if (caso.ajustar)
        caso.ajustar(c, d);
    const auto opcional = [](const char* t) { return *t ? std::optional<TDateTime>(hora(t)) : std::nullopt; };
    TRegrasDiaPonto regras(c, n);
    // Absent worked time is passed as an empty TDateTime, while absent absence or overtime is
    // passed as an unset optional.
    const uint32_t irr = regras.tratarIrregularidade(d, *caso.trab ? hora(caso.trab) : TDateTime(),
                                                     opcional(caso.faltas), opcional(caso.extras), TDateTime());
    std::vector<int> codigos;
    // Turns the bit mask into a list, bit k being code k. The bits are read upwards and vectors
    // compare in order, so codigos must be written in ascending order.
    for (int k = 0; k < 32; ++k)
        if (irr & (1u << k))
            codigos.push_back(k);
    EXPECT_EQ(codigos, caso.codigos);
}

// A programmed break between exit 1 and entry 2, controlled, of the given length.
std::function<void(TControles&, TDiaPonto&)> intervalo(const char* duracao)
{
    // The lambda keeps the pointer, not a copy of the text, so duracao must outlive the table;
    // string literals do.
    return [duracao](TControles& c, TDiaPonto& d) {
        c.controlaIntervalo = true;
        // Indexes count from zero: in COMERCIAL these are the 12:00 exit and the 13:00 entry.
        d.intervalo[1] = d.intervalo[2] = true;
        d.duracaoIntervalo = hora(duracao);
    };
}

// Several rows sit on a boundary. An entry at 08:10 is exactly the tolerance and gives no code,
// 08:15 gives 5. Overtime of 02:00 gives only 9, one minute more adds 26, and 03:30 passes the
// three-hour limit, so 7 takes the place of 9. Code 28 appears for a 10-minute break in five hours
// and a 25-minute break in eight, but not for 20 minutes in five. Missing break punches add 3 only
// when the break is controlled.
const TCasoIrregularidade casosIrregularidade[] = {
    {"aRegularDay", {}, COMERCIAL, "08:00 12:00 13:00 17:00", "08:00", "", "", {}},
    {"noFirstPair", {}, COMERCIAL, "- - 13:00 17:00", "04:00", "04:00", "", {1, 2, 10}},
    {"noExit", {}, COMERCIAL, "08:00 12:00 13:00 -", "04:00", "04:00", "", {2, 10}},
    {"lateEntryAndEarlyExit", {}, COMERCIAL, "08:15 12:00 13:00 16:45", "07:30", "00:30", "", {5, 6, 10}},
    {"lateEntryWithinTolerance", {}, COMERCIAL, "08:10 12:00 13:00 17:00", "07:50", "", "", {}},
    {"wholeDayMissed", {}, COMERCIAL, "- - - -", "", "08:00", "", {1, 2, 8}},
    {"missingBreakPunchesWithoutBreakControl",
     [](TControles&, TDiaPonto& d) { d.intervalo[1] = d.intervalo[2] = true; },
     COMERCIAL,
     "08:00 - - 17:00",
     "09:00",
     "",
     "01:00",
     {9}},
    {"missingBreakPunchesWithBreakControl",
     intervalo("01:00"),
     COMERCIAL,
     "08:00 - - 17:00",
     "09:00",
     "",
     "01:00",
     {3, 9}},
    {"fiveHoursWithATenMinuteBreak",
     intervalo("00:10"),
     "08:00 10:30 10:40 13:10 - - - -",
     "08:00 10:30 10:40 13:10",
     "05:00",
     "",
     "",
     {28}},
    {"fiveHoursWithATwentyMinuteBreak",
     intervalo("00:20"),
     "08:00 10:30 10:50 13:20 - - - -",
     "08:00 10:30 10:50 13:20",
     "05:00",
     "",
     "",
     {}},
    {"eightHoursWithATwentyFiveMinuteBreak",
     intervalo("00:25"),
     "08:00 12:00 12:25 16:25 - - - -",
     "08:00 12:00 12:25 16:25",
     "08:00",
     "",
     "",
     {28}},
    {"breakFarLongerThanProgrammed", intervalo("01:00"), COMERCIAL, "08:00 12:00 13:30 17:30", "08:00", "", "", {3}},
    {"overtimeOfTwoHoursAndOneMinute", {}, COMERCIAL, "08:00 12:00 13:00 19:01", "10:01", "", "02:01", {9, 26}},
    {"overtimeOfExactlyTwoHours", {}, COMERCIAL, "08:00 12:00 13:00 19:00", "10:00", "", "02:00", {9}},
    {"overtimeAboveTheRegularLimit", {}, COMERCIAL, "08:00 12:00 13:00 20:30", "11:30", "", "03:30", {7, 26}},
};
INSTANTIATE_TEST_SUITE_P(Casos, IrregularidadesDoDia, testing::ValuesIn(casosIrregularidade),
                         [](const auto& info) { return std::string(info.param.nome); });

// A programme of `dias` days from TERCA on, each the office day with the given real punches of pair 3.
TProgramacao programa(int dias, const std::string& pares3 = "")
{
    TProgramacao p;
    // Comes first because everything below addresses the days by index.
    p.iniciar(dias);
    for (int d = 0; d < dias; ++d)
    {
        TDiaProgramado e;
        e.dia = TERCA + d;
        const char* horas[] = {"08:00", "12:00", "13:00", "17:00"};
        for (size_t i = 0; i < 4; ++i)
            e.programado[i] = em(e.dia, horas[i]);
        p.setDia(d, e);
        p.dias()[static_cast<size_t>(d)].dataReferencia = e.dia;
        for (int i = 0; i < 8; ++i)
        {
            // All eight slots are filled: the first four repeat the schedule, and the other four
            // have no programmed time and are marked ficticio. A punch in pair 3 thus has no
            // programmed counterpart.
            TAjuste& s = p.slot(d, i);
            s.programado = i < 4 ? em(e.dia, horas[i]) : TDateTime();
            s.ficticio = i >= 4;
        }
    }
    if (!pares3.empty())
    {
        std::istringstream in(pares3);
        std::string e, s;
        in >> e >> s;
        // Pair 3 is slots 4 and 5 counted from zero, and only the first day receives it. No other
        // slot is given a real punch, so pares3 must hold both an entry and an exit.
        p.slot(0, 4).realizado = em(TERCA, e);
        p.slot(0, 5).realizado = em(TERCA, s);
    }
    return p;
}

// The night window from 19:00 to 07:00 fits between the 17:00 exit and the next day's 08:00 entry,
// so it is accepted. The one from 16:00 to 20:00 overlaps the last programmed hour and is refused.
TEST(RegrasDiaPonto, standbyWindowAgainstTheNormalDay)
{
    // More than one day is needed because the night window ends on the following morning.
    const TProgramacao p = programa(3);
    const TParesSobreaviso noite = {em(TERCA, "19:00"), em(TERCA, "+07:00")};
    const TParesSobreaviso tarde = {em(TERCA, "16:00"), em(TERCA, "20:00")};
    EXPECT_TRUE(validarHorarioSobreaviso(p, 0, noite, false));
    EXPECT_FALSE(validarHorarioSobreaviso(p, 0, tarde, false));
    EXPECT_FALSE(validarHorarioSobreaviso(p, 0, noite, true)); // the normal schedule itself

    // A call-out from 22:00 to 23:30 inside the 12 hours of standby leaves 10:30.
    const TProgramacao chamado = programa(3, "22:00 23:30");
    EXPECT_EQ(getTextMais24Horas(descontarTrabalhoSobreaviso(chamado, 0, noite, 1, hora("12:00"))), "10:30");
    // With no real punch inside the window nothing is deducted, and the twelve hours passed in
    // come back whole.
    EXPECT_EQ(getTextMais24Horas(descontarTrabalhoSobreaviso(p, 0, noite, 1, hora("12:00"))), "12:00");
}
} // namespace
