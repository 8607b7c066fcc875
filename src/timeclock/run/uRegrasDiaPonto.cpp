/*
 * Turns one day's punches, held as up to four entry/exit pairs, into worked time, overtime,
 * absence, night hours and missing rest between shifts. calcularHoras clears the shared sums in
 * fAcumulado, fills them by comparing pairs with the programme, and then lets the tolerances and
 * daily limits decide which sums reach the result. Night hours come from two dated windows, one
 * ending on the day itself and one starting on it. tratarIrregularidade checks the same day
 * separately and returns codes as bits. The free functions at the end date a standby schedule,
 * reject it when it clashes with programmed work, and take worked time off its hours.
 */
#include "uRegrasDiaPonto.h"

#include "DataSet.h"
#include "Variant.h"
#include "uFuncoesPonto.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cut to the whole minute, the date kept.
TDateTime m(TDateTime t)
{
    return HHMM(t, true);
}

// The date counts too, so times on different days compare correctly. Rounding is needed because a
// time is a binary fraction of a day: 08:00 times 1440 can land just under 480, and a plain cast
// would lose a minute.
int64_t minutos(TDateTime t)
{
    return std::llround(HHMM(t, true).value() * MinsPerDay);
}

// Anything below one whole minute counts as nothing, so leftover seconds or floating-point dust do
// not produce a result.
bool positivo(TDateTime t)
{
    return minutos(t) > 0;
}

// Both ends are cut before subtracting, so the result matches the displayed clock times: 08:00:50
// to 08:01:10 gives one minute, not twenty seconds. Callers that need a positive duration must
// pass the later time first.
TDateTime dif(TDateTime fim, TDateTime inicio)
{
    return m(TDateTime(m(fim).value() - m(inicio).value()));
}

// Serves both to add durations and to place a time of day on a date. It does not round, so cutting
// to the minute is left to the caller.
TDateTime soma(TDateTime a, TDateTime b)
{
    return TDateTime(a.value() + b.value());
}

// Zero is the mark of an absent time throughout, so a pair is usable only when both ends differ
// from zero.
bool completo(TDateTime a, TDateTime b)
{
    return !a.isZero() && !b.isZero();
}

// Programmed break length from which testeIntervalo also reports a break that was cut short.
const TDateTime UMA_HORA(1.0 / 24);
} // namespace

// DayOfTheWeek numbers Monday as 1 and Sunday as 7. Without the domingoExtra option a Sunday is
// handled like a weekday.
bool TRegrasDiaPonto::domingo(const TDiaPonto& dia) const
{
    return c.domingoExtra && DayOfTheWeek(dia.data) == 7;
}

// Books the gap between two times as overtime or absence. Callers also pass times that are not a
// programmed/actual couple: an entry and its exit with TTipo::saida books the whole pair as
// overtime, and a programmed pair with TTipo::entrada books it as absence.
void TRegrasDiaPonto::calcularExtraFalta(const TDiaPonto& dia, TAcumuladoDia& a, TTipo tipo, TDateTime programado,
                                         TDateTime realizado) const
{
    const int64_t p = minutos(programado);
    const int64_t r = minutos(realizado);
    if (p == r)
        return;
    const bool atrasado = r > p;
    // The later time goes first, so d is positive in both directions.
    const TDateTime d = atrasado ? dif(realizado, programado) : dif(programado, realizado);
    // Late punches go to the rule sums under rule "2", early ones under rule "3".
    const bool regra = (c.carencia.regra == "2" && atrasado) || (c.carencia.regra == "3" && !atrasado);
    // Leaving late and arriving early are overtime; leaving early and arriving late are absence.
    // An entry programmed for 08:00 and punched at 08:10 has atrasado true but is not an exit, so
    // ten minutes go to faltas.
    const bool extra = (tipo == TTipo::saida) == atrasado;
    if (extra)
    {
        // The full sum takes the difference whatever its size, because calcularHoras tests it
        // against the daily limit. The rule and above-tolerance sums exclude each other, so adding
        // them later counts nothing twice.
        a.extras = soma(a.extras, d);
        if (regra)
            a.extrasRegra = soma(a.extrasRegra, d);
        else if (superaLimite(c.carencia.extra, d))
            a.extrasAcimaTolerancia = soma(a.extrasAcimaTolerancia, d);
        // The actual time may come before the programmed one, and getHorasNoturnas needs its span
        // in order.
        const TDateTime noturnas =
            getHorasNoturnas(dia, std::min(programado, realizado), std::max(programado, realizado));
        if (positivo(noturnas))
            a.extrasNoturnas = soma(a.extrasNoturnas, noturnas);
    }
    else
    {
        a.faltas = soma(a.faltas, d);
        if (regra)
            a.faltasRegra = soma(a.faltasRegra, d);
        else if (superaLimite(c.carencia.atraso, d))
            a.faltasAcimaTolerancia = soma(a.faltasAcimaTolerancia, d);
    }
}

THorasDia TRegrasDiaPonto::calcularHoras(const TDiaPonto& dia, const TInterjornada& interjornada,
                                         const std::function<void(TDateTime, TDateTime&)>& preProc)
{
    // The sums live in the object and stay there after the call. Without this reset the previous
    // day's values would leak into this one.
    fAcumulado = TAcumuladoDia();
    TAcumuladoDia& a = fAcumulado;
    int progCompletos = 0;
    int realCompletos = 0;
    for (int g = 1; g <= 4; ++g)
    {
        progCompletos += completo(dia.progEntrada(g), dia.progSaida(g)) ? 1 : 0;
        realCompletos += completo(dia.entrada(g), dia.saida(g)) ? 1 : 0;
    }
    const bool dom = domingo(dia);
    // With more worked pairs than programmed ones, comparing by index misleads. Programmed
    // 08:00-17:00 and worked 08:00-12:00, 13:00-17:00 would give five hours of absence for pair 1
    // and four of overtime for pair 2. Flexible schedules skip this route because they are settled
    // on totals.
    if (!c.horarioFlexivel && realCompletos > progCompletos)
        calcularAtrasosExtras(dia, a);
    else
    {
        // Number of the pair whose entry still waits for an exit, or 0 when none does.
        int aberta = 0;
        for (int g = 1; g <= 4; ++g)
        {
            const TDateTime e = dia.entrada(g);
            const TDateTime s = dia.saida(g);
            const TDateTime pe = dia.progEntrada(g);
            const TDateTime ps = dia.progSaida(g);
            // Slots alternate entry and exit: pair g has its entry at slotE, its exit at slotE +
            // 1, and the next pair's entry at slotE + 2.
            const size_t slotE = static_cast<size_t>(2 * (g - 1));
            if (e.isZero() || s.isZero())
            {
                if (aberta == 0 && !e.isZero())
                    aberta = g;
                if (completo(pe, ps))
                {
                    // While an entry is open, this absence is provisional, since an exit in a
                    // later pair may still show that the time was worked. With no open entry it is
                    // booked at once.
                    if (!c.horarioFlexivel && aberta != 0)
                        a.faltaProvavel = soma(a.faltaProvavel, dif(ps, pe));
                    else
                        calcularExtraFalta(dia, a, TTipo::entrada, pe, ps);
                }
                if (aberta != 0 && !s.isZero() && e.isZero())
                {
                    // The open entry closes here: one span from it to this exit.
                    const TDateTime inicio = dia.entrada(aberta);
                    // The span is now known to be worked, so the provisional absence is dropped,
                    // including what this same pass added above.
                    a.faltaProvavel = TDateTime();
                    a.trabalhadas = soma(a.trabalhadas, dif(s, inicio));
                    if (!c.horarioFlexivel)
                    {
                        // On a Sunday the whole span is overtime. On other days only its two ends
                        // are compared with the programme.
                        if (dom)
                            calcularExtraFalta(dia, a, TTipo::saida, inicio, s);
                        else
                        {
                            if (!dia.progEntrada(aberta).isZero())
                                calcularExtraFalta(dia, a, TTipo::entrada, dia.progEntrada(aberta), inicio);
                            if (!ps.isZero())
                                calcularExtraFalta(dia, a, TTipo::saida, ps, s);
                            // One unbroken span means the programmed breaks inside it were worked
                            // through, so each becomes overtime. An entry in pair 1 closed in pair
                            // 2, with 12:00-13:00 programmed between them, adds one hour.
                            for (int k = aberta; k < g; ++k)
                                if (completo(dia.progSaida(k), dia.progEntrada(k + 1)))
                                    calcularExtraFalta(dia, a, TTipo::saida, dia.progSaida(k), dia.progEntrada(k + 1));
                        }
                    }
                    aberta = 0;
                }
                continue;
            }
            a.trabalhadas = soma(a.trabalhadas, dif(s, e));
            // A gap marked as rest is gathered apart from the worked time; the flexible branch
            // credits it later.
            if (g < 4 && !dia.entrada(g + 1).isZero() && dia.tabela && dia.descanso[static_cast<size_t>(g)])
                a.descansoRealizado = soma(a.descansoRealizado, dif(dia.entrada(g + 1), s));
            // Nothing programmed can be set against this pair, so its full length is overtime.
            if (dom || (pe.isZero() && ps.isZero()))
            {
                calcularExtraFalta(dia, a, TTipo::saida, e, s);
                continue;
            }
            const bool extraNoIntervalo = c.extraIntervalo && !c.intervaloFlexivel;
            // The entry after a break is normally left out, as it depends on when the break began.
            // It is compared when break overtime applies with a fixed break, or when the previous
            // pair lacks a punch and so gives no break to measure.
            if (!pe.isZero() && dia.tabela &&
                (!dia.intervalo[slotE] || extraNoIntervalo ||
                 (g > 1 && (dia.saida(g - 1).isZero() || dia.entrada(g - 1).isZero()))))
                calcularExtraFalta(dia, a, TTipo::entrada, pe, e);
            bool comparouSaida = false;
            // Same idea for the exit that starts a break, looking at the following pair.
            // comparouSaida records the comparison so that the duration check below does not
            // charge the same break again.
            if (!ps.isZero() && dia.tabela &&
                (!dia.intervalo[slotE + 1] || extraNoIntervalo ||
                 (g < 4 && dia.intervalo[slotE + 2] && (dia.saida(g + 1).isZero() || dia.entrada(g + 1).isZero()))))
            {
                calcularExtraFalta(dia, a, TTipo::saida, ps, s);
                comparouSaida = true;
            }
            // A flexible break is judged by length, not by clock time. The planned length plays
            // the programmed entry and the length taken the actual one: 60 minutes planned and 45
            // taken count as an early return, hence 15 minutes of overtime.
            if (!comparouSaida && c.intervaloFlexivel && c.extraIntervalo && g < 4 && !dia.entrada(g + 1).isZero())
            {
                const TDateTime data = DateOf(dia.data);
                calcularExtraFalta(dia, a, TTipo::entrada, soma(data, dia.duracaoIntervalo),
                                   soma(data, dif(dia.entrada(g + 1), s)));
            }
        }
    }

    // Must come before the flexible block, which rebuilds faltas and extras from the day's totals.
    calcularHorasInterjornada(interjornada, a);

    if (c.horarioFlexivel)
    {
        // The callback gets the worked time by reference and may change it, so it has to run
        // before that total is compared with the day's load.
        if (preProc)
            preProc(a.faltasAcimaTolerancia, a.trabalhadas);
        // Reads faltas, so it must stay ahead of the reset below.
        if (positivo(a.descansoRealizado))
            a.trabalhadas = TDateTime(a.trabalhadas.value() + a.descansoRealizado.value() - a.faltas.value());
        // The pair-by-pair sums mean little when hours are free. Only the balance against the load
        // counts: eight hours due and seven and a half worked leave 30 minutes of absence.
        a.faltas = a.extras = a.faltasAcimaTolerancia = a.extrasAcimaTolerancia = TDateTime();
        if (dom)
            a.extras = a.trabalhadas;
        else
        {
            const int64_t carga = minutos(dia.cargaHoraria);
            const int64_t trab = minutos(a.trabalhadas);
            if (carga > trab && dia.podeCalcularFalta)
                a.faltas = dif(dia.cargaHoraria, a.trabalhadas);
            if (trab > carga)
                a.extras = dif(a.trabalhadas, dia.cargaHoraria);
        }
        // The night part was gathered pair by pair and may exceed the rebuilt overtime, of which
        // it must remain a share.
        if (minutos(a.extrasNoturnas) > minutos(a.extras))
            a.extrasNoturnas = a.extras;
    }
    // Still positive only if no later exit closed the open entry, so the provisional absence
    // becomes real. It is gathered outside flexible mode only.
    if (positivo(a.faltaProvavel))
    {
        a.faltas = soma(a.faltas, a.faltaProvavel);
        if (superaLimite(c.carencia.atraso, a.faltaProvavel))
            a.faltasAcimaTolerancia = soma(a.faltasAcimaTolerancia, a.faltaProvavel);
    }
    if (!dia.podeCalcularFalta)
        a.faltas = a.faltasAcimaTolerancia = TDateTime();

    THorasDia r;
    TDateTime diferenca;
    // The reduced night hour lengthens night overtime by a coefficient. With 1.2, two hours become
    // 2:24, and the extra 24 minutes in diferenca also go into total overtime below, which keeps
    // the two figures consistent.
    if (positivo(a.extrasNoturnas))
    {
        if (c.aplicarRedutorHENoturna && c.calcularHoraNoturnaReduzida)
            diferenca = TDateTime(HHMM(TDateTime(a.extrasNoturnas.value() * c.coeficienteHoraNoturna), false).value() -
                                  m(a.extrasNoturnas).value());
        r.extrasNoturnas = m(soma(a.extrasNoturnas, diferenca));
    }
    // Over the daily limit, all overtime counts, even the small pieces. Otherwise only the pieces
    // above tolerance and the rule sum do. Overruns of 4 and 7 minutes with a tolerance of 5 give
    // 11 under a limit of 10, but only 7 under a limit of 15.
    if (superaLimite(c.limite.extraDiario, a.extras))
        r.extras = m(soma(a.extras, diferenca));
    else if (superaLimite(c.carencia.extra, a.extrasAcimaTolerancia))
        r.extras = m(soma(soma(a.extrasRegra, a.extrasAcimaTolerancia), diferenca));
    else if (positivo(a.extrasRegra))
        r.extras = m(soma(a.extrasRegra, diferenca));
    if (positivo(a.trabalhadas))
        r.trabalhadas = m(a.trabalhadas);
    // Absence follows the same three steps as overtime. When none applies the field stays empty,
    // which differs from a stored zero for the code that tests it.
    if (superaLimite(c.limite.atrasoDiario, a.faltas))
        r.faltas = m(a.faltas);
    else if (superaLimite(c.carencia.atraso, a.faltasAcimaTolerancia))
        r.faltas = m(soma(a.faltasRegra, a.faltasAcimaTolerancia));
    else if (positivo(a.faltasRegra))
        r.faltas = m(a.faltasRegra);
    // Hours of leave cover absence first: three hours absent with two of leave leave one, and
    // leave that covers everything empties the field.
    if (dia.afastamentoHoras && r.faltas)
    {
        const TDateTime h = HHMM(dia.horasAfastamento, false);
        if (minutos(h) >= minutos(*r.faltas))
            r.faltas.reset();
        else
            r.faltas = dif(*r.faltas, h);
    }
    // Worked out from the punches alone, independent of the sums above. The tolerance is tested on
    // clock time, before the coefficient lengthens it.
    const TDateTime noturnas = calcularAdicionalNoturno(dia);
    if (superaLimite(c.carencia.adicional, noturnas))
        r.noturnas =
            c.calcularHoraNoturnaReduzida ? m(TDateTime(noturnas.value() * c.coeficienteHoraNoturna)) : m(noturnas);
    r.horasInterjornada = a.horasInterjornada;
    return r;
}

// ---- Surplus punch pairs ------------------------------------------------------------------------------------------

std::pair<TDateTime, TDateTime> TRegrasDiaPonto::calcularAtrasosExtras(const TDiaPonto& dia, TAcumuladoDia& a)
{
    // Matches punches to the programme by time instead of by pair number. It adds to the shared
    // sums as it goes and also returns its own totals, which calcularHoras does not use.
    TDateTime totalAtrasos, totalExtras;
    enum class TDur
    {
        atraso,
        extra
    };
    // The caller must pass the times in order. Unlike calcularExtraFalta, this does not touch the
    // rule sums, and it looks for night hours only in overtime above the tolerance.
    const auto incDuracao = [&](TDur tipo, TDateTime inicio, TDateTime fim) {
        const TDateTime d = dif(fim, inicio);
        if (tipo == TDur::atraso)
        {
            totalAtrasos = soma(totalAtrasos, d);
            a.faltas = soma(a.faltas, d);
            if (superaLimite(c.carencia.atraso, d))
                a.faltasAcimaTolerancia = soma(a.faltasAcimaTolerancia, d);
            return;
        }
        totalExtras = soma(totalExtras, d);
        a.extras = soma(a.extras, d);
        if (superaLimite(c.carencia.extra, d))
        {
            a.extrasAcimaTolerancia = soma(a.extrasAcimaTolerancia, d);
            const TDateTime noturnas = getHorasNoturnas(dia, inicio, fim);
            if (positivo(noturnas))
                a.extrasNoturnas = soma(a.extrasNoturnas, noturnas);
        }
    };
    // Both neighbour helpers return zero at the ends of the day as well as for an absent punch, so
    // one isZero test covers both cases.
    const auto saidaAnterior = [&](int k) {
        return k > 1 && positivo(dia.saida(k - 1)) ? dia.saida(k - 1) : TDateTime();
    };
    const auto entradaSeguinte = [&](int k) {
        return k < 4 && positivo(dia.entrada(k + 1)) ? dia.entrada(k + 1) : TDateTime();
    };
    int progCompletos = 0;
    for (int p = 1; p <= 4; ++p)
        progCompletos += completo(dia.progEntrada(p), dia.progSaida(p)) ? 1 : 0;

    // A single complete programmed pair also takes the flexible-break mode: with one pair the per-pair mode would book
    // a normal lunch break as a delay.
    if (c.intervaloFlexivel && progCompletos >= 1)
    {
        // With a flexible break only three things are compared: the first entry, the closing exit
        // and the total break time.
        TDateTime primeiraEntrada;
        for (int k = 1; k <= 4 && primeiraEntrada.isZero(); ++k)
            primeiraEntrada = dia.entrada(k);
        TDateTime progEntrada;
        for (int p = 1; p <= 4 && progEntrada.isZero(); ++p)
            progEntrada = dia.progEntrada(p);
        if (!progEntrada.isZero() && !primeiraEntrada.isZero())
        {
            if (minutos(primeiraEntrada) < minutos(progEntrada))
                incDuracao(TDur::extra, primeiraEntrada, progEntrada);
            else if (minutos(primeiraEntrada) > minutos(progEntrada))
                incDuracao(TDur::atraso, progEntrada, primeiraEntrada);
        }
        // Using the count as an index gives the last programmed exit as long as the complete
        // programmed pairs are filled from 1 upwards without gaps.
        const TDateTime alvo = dia.progSaida(progCompletos);
        TDateTime escolhida;
        int parFechamento = 0;
        // The last exit is the starting choice and is replaced only by one strictly nearer to the
        // target, so a tie keeps it. With a target of 17:00 and exits at 12:00, 17:05 and 20:00,
        // 17:05 closes the shift and pair 3 is left over.
        for (int k = 4; k >= 1 && escolhida.isZero(); --k)
            if (!dia.saida(k).isZero())
                escolhida = dia.saida(k), parFechamento = k;
        int64_t melhor = std::llabs(minutos(escolhida) - minutos(alvo));
        for (int k = 1; k <= 4; ++k)
        {
            if (dia.saida(k).isZero())
                continue;
            const int64_t distancia = std::llabs(minutos(dia.saida(k)) - minutos(alvo));
            if (distancia < melhor)
                melhor = distancia, escolhida = dia.saida(k), parFechamento = k;
        }
        if (!escolhida.isZero())
        {
            if (minutos(escolhida) > minutos(alvo))
                incDuracao(TDur::extra, alvo, escolhida);
            else if (minutos(escolhida) < minutos(alvo))
                incDuracao(TDur::atraso, escolhida, alvo);
        }
        TDateTime intervalo;
        for (int k = 1; k <= 4; ++k)
        {
            if (!positivo(dia.entrada(k)) || !positivo(dia.saida(k)))
                continue;
            a.trabalhadas = soma(a.trabalhadas, dif(dia.saida(k), dia.entrada(k)));
            // Pairs after the closing one are overtime in full. Up to it, the gap since the
            // previous exit counts as break time.
            if (k > parFechamento)
                incDuracao(TDur::extra, dia.entrada(k), dia.saida(k));
            else if (const TDateTime anterior = saidaAnterior(k); !anterior.isZero())
                intervalo = soma(intervalo, dif(dia.entrada(k), anterior));
        }
        // Only the sum of the breaks matters: gaps of 20 and 25 minutes against an allowed 60 give
        // 15 minutes of overtime.
        if (minutos(intervalo) > minutos(dia.duracaoIntervalo))
            incDuracao(TDur::atraso, dia.duracaoIntervalo, intervalo);
        else if (minutos(intervalo) < minutos(dia.duracaoIntervalo))
            incDuracao(TDur::extra, intervalo, dia.duracaoIntervalo);
        return {totalAtrasos, totalExtras};
    }

    // Highest programmed pair already dealt with, so that a skipped pair is not charged as absence
    // twice.
    int ultimoProgramado = 0;
    for (int k = 1; k <= 4; ++k)
    {
        TDateTime e = dia.entrada(k);
        TDateTime s = dia.saida(k);
        if (e.isZero() && s.isZero())
            continue;
        if (positivo(e) && positivo(s))
            a.trabalhadas = soma(a.trabalhadas, dif(s, e));
        if (progCompletos == 0)
        {
            if (positivo(e) && positivo(s))
                incDuracao(TDur::extra, e, s);
            continue;
        }
        if (e.isZero() || s.isZero())
        {
            // The missing punch takes its programmed time, and the whole span is a delay.
            if (e.isZero())
                e = dia.progEntrada(k);
            if (s.isZero())
                s = dia.progSaida(k);
            // If the programme has no time at this index either, there is no span to measure and
            // nothing is booked.
            if (positivo(e) && positivo(s))
                incDuracao(TDur::atraso, e, s);
            continue;
        }
        const int64_t me = minutos(e);
        const int64_t ms = minutos(s);
        const TDateTime anterior = saidaAnterior(k);
        const TDateTime seguinte = entradaSeguinte(k);
        // An entry nearer to the previous exit than to the programmed start is a return from a
        // break. With 08:00-17:00 programmed, an exit at 12:00 and a return at 13:00, the delay is
        // the one-hour gap, not the five hours since 08:00.
        const auto atrasoEntrada = [&](TDateTime pe) {
            if (!anterior.isZero() && std::llabs(me - minutos(anterior)) < std::llabs(me - minutos(pe)))
                incDuracao(TDur::atraso, anterior, e);
            else if (me > minutos(pe))
                incDuracao(TDur::atraso, pe, e);
        };
        for (int p = 1; p <= 4; ++p)
        {
            const TDateTime pe = dia.progEntrada(p);
            const TDateTime ps = dia.progSaida(p);
            // The programme has run out without a match, so the whole punched pair is overtime.
            if (!completo(pe, ps))
            {
                incDuracao(TDur::extra, e, s);
                ultimoProgramado = std::max(ultimoProgramado, p);
                break;
            }
            const int64_t mpe = minutos(pe);
            const int64_t mps = minutos(ps);
            const bool entradaDentro = me >= mpe && me <= mps;
            const bool saidaDentro = ms >= mpe && ms <= mps;
            // Stays true when the punched pair is settled against programmed pair p; false moves
            // on to the next programmed pair.
            bool parar = true;
            if (me < mpe && saidaDentro)
            {
                incDuracao(TDur::extra, e, pe);
                if (ms < mps && (seguinte.isZero() || !(mps >= mpe && mps <= minutos(seguinte))))
                    incDuracao(TDur::atraso, s, ps);
            }
            else if (entradaDentro && saidaDentro)
            {
                atrasoEntrada(pe);
                // If the next entry comes before the programmed exit, the gap is left for that
                // entry, where atrasoEntrada books it; charging it here as well would count it
                // twice.
                if (!seguinte.isZero())
                {
                    if (mps < minutos(seguinte) && ms < mps)
                        incDuracao(TDur::atraso, s, ps);
                }
                else if (ms < mps)
                    incDuracao(TDur::atraso, s, ps);
            }
            else if (entradaDentro && ms > mps)
            {
                atrasoEntrada(pe);
                incDuracao(TDur::extra, ps, s);
            }
            else if (me < mpe && ms > mps)
            {
                incDuracao(TDur::extra, e, pe);
                incDuracao(TDur::extra, ps, s);
            }
            else if (me > mps)
            {
                // Programmed pairs that ended before this entry and were not dealt with yet were
                // missed entirely, so each is booked as a full delay.
                for (int q = std::max(ultimoProgramado + 1, p); q <= 4; ++q)
                    if (completo(dia.progEntrada(q), dia.progSaida(q)) && minutos(dia.progSaida(q)) < me)
                    {
                        incDuracao(TDur::atraso, dia.progEntrada(q), dia.progSaida(q));
                        ultimoProgramado = std::max(ultimoProgramado, q);
                    }
                // The punches fall between two programmed pairs, or after the last. With
                // 08:00-12:00 and 14:00-18:00 programmed, work from 12:30 to 13:30 is one hour of
                // overtime; an exit after 14:00 would be tried against the second pair.
                if (p == 4 || dia.progEntrada(p + 1).isZero() || minutos(dia.progEntrada(p + 1)) > ms)
                    incDuracao(TDur::extra, e, s);
                else
                    parar = false;
            }
            else
                parar = false;
            if (parar)
            {
                ultimoProgramado = std::max(ultimoProgramado, p);
                break;
            }
        }
    }
    return {totalAtrasos, totalExtras};
}

// ---- Night hours --------------------------------------------------------------------------------------------------

TDiaNoturno TRegrasDiaPonto::getDiaNoturno(const TDiaPonto& dia) const
{
    // Builds two dated night windows. For a night of 22:00 to 05:00, atual runs from 22:00 the day
    // before to 05:00 on the day, and proximo from 22:00 on the day to 05:00 the day after.
    TDiaNoturno d;
    THorarioNoturno& h = d.atual;
    // The first filled entry and the last filled exit are taken by pair position; the values are
    // not compared.
    for (int k = 1; k <= 4 && h.menorEntrada.isZero(); ++k)
        h.menorEntrada = dia.entrada(k);
    for (int k = 4; k >= 1 && h.maiorSaida.isZero(); --k)
        h.maiorSaida = dia.saida(k);
    const TDateTime data = DateOf(dia.data);
    h.noturnoInicio = soma(data, HHMM(n.inicio, false));
    h.noturnoFim = soma(data, HHMM(n.fim, false));
    // An end earlier than the start means the night crosses midnight, so the start belongs to the
    // previous date.
    if (h.noturnoFim < h.noturnoInicio)
        h.noturnoInicio = h.noturnoInicio - 1;
    // With the extension, a shift that began before the night ended and runs past it keeps earning
    // night hours up to its last exit.
    if (n.extensao && positivo(h.menorEntrada) && h.menorEntrada < h.noturnoFim && h.maiorSaida > h.noturnoFim)
        h.noturnoFim = h.maiorSaida;
    d.proximo = h;
    d.proximo.noturnoInicio = h.noturnoInicio + 1;
    // A window that already ends at the last exit keeps that end instead of moving one day on.
    if (h.noturnoFim != h.maiorSaida)
        d.proximo.noturnoFim = h.noturnoFim + 1;
    THorarioNoturno& p = d.proximo;
    if (n.extensao && positivo(p.menorEntrada) && p.menorEntrada < p.noturnoFim && p.noturnoFim < p.maiorSaida)
        p.noturnoFim = p.maiorSaida;
    return d;
}

namespace
{
// Clips the span to the window; spans that only touch it give zero. 21:00-23:30 against a night
// starting at 22:00 gives 1:30.
TDateTime sobreposicao(TDateTime inicio, TDateTime fim, const THorarioNoturno& janela)
{
    if (fim > janela.noturnoInicio && inicio < janela.noturnoFim)
        return dif(std::min(fim, janela.noturnoFim), std::max(inicio, janela.noturnoInicio));
    return TDateTime();
}
} // namespace

TDateTime TRegrasDiaPonto::calcularAdicionalNoturno(const TDiaPonto& dia) const
{
    const TDiaNoturno noturno = getDiaNoturno(dia);
    const auto processar = [&](const THorarioNoturno& j) {
        TDateTime total;
        // Adding pair by pair leaves the breaks out; the other route measures one span from first
        // entry to last exit. For 22:00-01:00 and 02:00-05:00 in a 22:00-05:00 night that is six
        // hours against seven.
        if (n.descontaIntervalo)
        {
            for (int k = 1; k <= 4; ++k)
                if (completo(dia.entrada(k), dia.saida(k)))
                    total = soma(total, sobreposicao(dia.entrada(k), dia.saida(k), j));
            return total;
        }
        if (!positivo(j.menorEntrada) || !positivo(j.maiorSaida))
            return total;
        TDateTime inicio = j.menorEntrada;
        // The count starts at the first entry later than the window's start. If none qualifies,
        // inicio stays zero and the clipping moves it to the start of the window.
        if (n.inicioDentroJanela)
        {
            inicio = TDateTime();
            for (int k = 1; k <= 4 && inicio.isZero(); ++k)
            {
                const TDateTime e = dia.entrada(k);
                if (!e.isZero() && e > j.noturnoInicio && DayOf(e) <= DayOf(j.noturnoInicio))
                    inicio = e;
            }
        }
        return sobreposicao(inicio, j.maiorSaida, j);
    };
    TDateTime total;
    if (positivo(noturno.atual.menorEntrada) && noturno.atual.menorEntrada < noturno.atual.noturnoFim)
        total = soma(total, processar(noturno.atual));
    if (positivo(noturno.proximo.maiorSaida) && noturno.proximo.maiorSaida > noturno.proximo.noturnoInicio)
        total = soma(total, processar(noturno.proximo));
    return total;
}

// Gives the overlap with the first window the span reaches, trying atual before proximo, so a span
// that reaches both counts only the first. The span must be in order.
TDateTime TRegrasDiaPonto::getHorasNoturnas(const TDiaPonto& dia, TDateTime inicio, TDateTime fim) const
{
    const TDiaNoturno noturno = getDiaNoturno(dia);
    for (const THorarioNoturno* j : {&noturno.atual, &noturno.proximo})
        if (!(inicio > j->noturnoFim) && !(fim < j->noturnoInicio))
            return dif(std::min(fim, j->noturnoFim), std::max(inicio, j->noturnoInicio));
    return TDateTime();
}

// ---- Inter-shift rest ---------------------------------------------------------------------------------------------

void TRegrasDiaPonto::calcularHorasInterjornada(const TInterjornada& i, TAcumuladoDia& a) const
{
    // Books the rest still owed between shifts as overtime. With a minimum of 11:00 and nine hours
    // of rest, two hours are owed.
    if (!i.ativo || !i.primeiroDisponivel)
        return;
    const TDateTime descanso = dif(i.primeiroReal, i.ultimaSaida);
    const TDateTime minimo = HHMM(i.minimo, false);
    if (minutos(descanso) >= minutos(minimo))
        return;
    TDateTime faltante = dif(minimo, descanso);
    // Time worked ahead of the programme explains part of the shortfall and is taken off it.
    // Starting 30 minutes early reduces two owed hours to 1:30, and the result stops at zero.
    if (minutos(i.primeiroProgramado) > minutos(i.primeiroReal))
    {
        const TDateTime antecipado = dif(i.primeiroProgramado, i.primeiroReal);
        faltante = minutos(faltante) > minutos(antecipado) ? dif(faltante, antecipado) : TDateTime();
    }
    a.horasInterjornada = faltante;
    a.extras = soma(a.extras, faltante);
    if (superaLimite(c.carencia.extra, descanso))
        a.extrasAcimaTolerancia = soma(a.extrasAcimaTolerancia, faltante);
}

// ---- Irregularities -----------------------------------------------------------------------------------------------

bool TRegrasDiaPonto::testeIntervalo(TDateTime tomado, TDateTime programado) const
{
    // The tolerance enters the sums as stored: unset, it is one whole day.
    const TDateTime tol = c.carencia.atraso.isNullOrEmpty() ? TDateTime() : c.carencia.atraso.asDateTime();
    // A break shorter than planned is reported only when at least one hour was planned. With 60
    // planned and a tolerance of 10, taking 45 is reported (55 is below 60) and taking 52 is not.
    if (igualOuSuperaLimite(TValorLimite(UMA_HORA), programado) &&
        superaLimite(TValorLimite(soma(tomado, tol)), programado))
        return true;
    // A break that is too long is reported for any planned length: 75 minutes taken, less 10 of
    // tolerance, still exceeds 60.
    return superaLimite(TValorLimite(programado), TDateTime(tomado.value() - tol.value()));
}

uint32_t TRegrasDiaPonto::tratarIrregularidade(const TDiaPonto& dia, TDateTime qtdHorasTrab,
                                               std::optional<TDateTime> faltas, std::optional<TDateTime> extras,
                                               TDateTime horasInterjornada) const
{
    uint32_t set = 0;
    // Each code is a bit position, so code 3 sets the value 8. Repeating a code changes nothing,
    // and codes must stay below 32 to fit the set.
    const auto add = [&](int codigo) { set |= uint32_t{1} << codigo; };
    // Break slots get code 3 instead of the ordinary entry and exit codes, and only when breaks
    // are controlled.
    const auto intervalo = [&](size_t slot) { return dia.tabela && (dia.intervalo[slot] || dia.preAssinalado[slot]); };
    const TValorLimite& tol = c.carencia.atraso;
    for (int p = 1; p <= 4; ++p)
    {
        const size_t slotE = static_cast<size_t>(2 * (p - 1));
        if (!dia.progEntrada(p).isZero())
        {
            if (dia.entrada(p).isZero())
            {
                if (intervalo(slotE))
                {
                    if (c.controlaIntervalo)
                        add(3);
                }
                else
                    add(1);
            }
            else if (!c.horarioFlexivel && superaLimite(tol, dif(dia.entrada(p), dia.progEntrada(p))))
            {
                if (intervalo(slotE))
                {
                    // A fixed break is judged by the late return alone. A flexible one is judged
                    // by its length, which needs the previous exit.
                    if (c.controlaIntervalo && !c.intervaloFlexivel)
                        add(3);
                    else if (c.controlaIntervalo && c.intervaloFlexivel && p > 1 && !dia.saida(p - 1).isZero() &&
                             testeIntervalo(dif(dia.entrada(p), dia.saida(p - 1)), dia.duracaoIntervalo))
                        add(3);
                }
                else
                    add(5);
            }
        }
        // Mirrors the entry check for exits: absent gives 2 and early gives 6, with a flexible
        // break measured up to the next entry.
        if (!dia.progSaida(p).isZero())
        {
            if (dia.saida(p).isZero())
            {
                if (intervalo(slotE + 1))
                {
                    if (c.controlaIntervalo)
                        add(3);
                }
                else
                    add(2);
            }
            else if (!c.horarioFlexivel && superaLimite(tol, dif(dia.progSaida(p), dia.saida(p))))
            {
                if (intervalo(slotE + 1))
                {
                    if (c.controlaIntervalo && !c.intervaloFlexivel)
                        add(3);
                    else if (c.controlaIntervalo && c.intervaloFlexivel && p < 4 && !dia.entrada(p + 1).isZero() &&
                             testeIntervalo(dif(dia.entrada(p + 1), dia.saida(p)), dia.duracaoIntervalo))
                        add(3);
                }
                else
                    add(6);
            }
        }
        // The length of the break is also checked when both punches are on time, and for flexible
        // schedules too.
        if (c.controlaIntervalo && intervalo(slotE + 1) && p < 4 && !dia.saida(p).isZero() &&
            !dia.entrada(p + 1).isZero())
        {
            const TDateTime tomado = dif(dia.entrada(p + 1), dia.saida(p));
            if (testeIntervalo(tomado, dia.duracaoIntervalo))
                add(3);
            const int64_t trab = minutos(qtdHorasTrab);
            if (trab > 0)
            {
                // The minimum break depends on the day's total work: 15 minutes from four to six
                // hours, 30 beyond that. Six hours with a 10-minute break gives code 28, and so do
                // eight hours with 20 minutes.
                if (trab >= 4 * 60 && trab <= 6 * 60)
                {
                    if (minutos(tomado) < 15)
                        add(28);
                }
                else if (trab >= 6 * 60 + 1 && minutos(tomado) < 30)
                    add(28);
            }
        }
    }
    // Absence shorter than the day's load is code 10; absence covering the whole load is code 8.
    if (faltas)
        add(minutos(dia.cargaHoraria) > minutos(*faltas) ? 10 : 8);
    if (extras)
    {
        // Exactly one of 7 and 9 is set, depending on the regular limit; more than two hours adds
        // 26 on top.
        add(superaLimite(c.limite.extraRegular, *extras) ? 7 : 9);
        if (minutos(*extras) > 2 * 60)
            add(26);
    }
    if (positivo(horasInterjornada))
        add(22);
    return set;
}

// ---- Standby schedules --------------------------------------------------------------------------------------------

namespace
{
// A clash of the time with a programmed pair from day `dia` up to the time's own day.
bool choqueProgramado(const TProgramacao& programacao, int dia, TDateTime momento)
{
    // The casts are there only to call accessors that are not const; the programme is read, not
    // changed.
    const auto& dias = const_cast<TProgramacao&>(programacao).dias();
    for (int d = dia; d < static_cast<int>(dias.size()); ++d)
    {
        if (d > dia && DateOf(dias[static_cast<size_t>(d)].dataReferencia) > DateOf(momento))
            break;
        for (int par = 0; par < 4; ++par)
        {
            const TAjuste& e = const_cast<TProgramacao&>(programacao).slot(d, 2 * par);
            const TAjuste& s = const_cast<TProgramacao&>(programacao).slot(d, 2 * par + 1);
            // The early stop relies on the pairs being in time order: once one starts after the
            // moment, later ones cannot contain it. A fictitious or projected entry also ends the
            // search for that day.
            if (e.programado > momento || e.ficticio || e.diaProjetado)
                break;
            // Both ends belong to the pair, so a moment equal to the programmed exit is a clash.
            if (!(momento > s.programado))
                return true;
        }
    }
    return false;
}
} // namespace

// True means the standby schedule may be used. Only the ends of each standby pair are tested, so
// one that surrounds a whole programmed pair passes; descontarTrabalhoSobreaviso then takes off
// time worked inside it.
bool validarHorarioSobreaviso(const TProgramacao& programacao, int dia, const TParesSobreaviso& pares,
                              bool mesmoHorario)
{
    if (mesmoHorario)
        return false;
    for (size_t k = 0; k < 4; ++k)
    {
        const TDateTime e = pares[2 * k];
        const TDateTime s = pares[2 * k + 1];
        if (e.isZero() || s.isZero())
            continue;
        if (choqueProgramado(programacao, dia, s) || choqueProgramado(programacao, dia, e))
            return false;
    }
    return true;
}

// Looks at the punches from the start day to diasTurno days later, since a standby shift may run
// past midnight.
TDateTime descontarTrabalhoSobreaviso(const TProgramacao& programacao, int dia, const TParesSobreaviso& pares,
                                      int diasTurno, TDateTime horas)
{
    auto& prog = const_cast<TProgramacao&>(programacao);
    // Keeps the range inside the loaded days when the shift reaches beyond them.
    const int ultimo = std::min(static_cast<int>(prog.dias().size()) - 1, dia + diasTurno);
    for (int d = dia; d <= ultimo; ++d)
        for (int par = 0; par < 4; ++par)
        {
            const TDateTime e = prog.slot(d, 2 * par).realizado;
            const TDateTime s = prog.slot(d, 2 * par + 1).realizado;
            if (!positivo(e) || !positivo(s))
                continue;
            // Returns the standby pair that contains the time, ends included, or -1. Stopping at
            // the first later start requires the pairs to be in ascending order.
            const auto contem = [&](TDateTime t) -> int {
                for (int k = 0; k < 4; ++k)
                {
                    const TDateTime pe = pares[static_cast<size_t>(2 * k)];
                    const TDateTime ps = pares[static_cast<size_t>(2 * k + 1)];
                    if (pe.isZero() || ps.isZero())
                        continue;
                    if (pe > t)
                        break;
                    if (!(t > ps))
                        return k;
                }
                return -1;
            };
            // Either end of the work can fall inside standby, so the exit is tried when the entry
            // does not match.
            int k = contem(e);
            if (k < 0)
                k = contem(s);
            if (k < 0)
                continue;
            const TDateTime pe = pares[static_cast<size_t>(2 * k)];
            const TDateTime ps = pares[static_cast<size_t>(2 * k + 1)];
            // Only the shared part is taken off: work from 17:00 to 19:00 against standby from
            // 18:00 to 22:00 costs one hour.
            const TDateTime inicio = std::max(e, pe);
            const TDateTime fim = std::min(s, ps);
            if (fim > inicio)
                horas = TDateTime(horas.value() - dif(fim, inicio).value());
            // Deductions may exceed the hours on offer, and the result must not go below zero.
            if (horas.value() < 0)
                horas = TDateTime();
        }
    return horas;
}

// Puts dates on the overall standby span. The daily load is a fraction of a day, so its whole part
// tells how many days the exit lies ahead: 08:00 to 08:00 with a 24-hour load ends the next day.
void putEntradaSaida(THorarioSobreaviso& h, TDateTime entrada, TDateTime saida, TDateTime chDiaria, TDateTime data)
{
    const TDateTime e = HHMM(entrada, false);
    const TDateTime s = HHMM(saida, false);
    const TDateTime d = DateOf(data);
    const double diasCarga = std::floor(chDiaria.value());
    h.entrada = soma(d, e);
    // An exit earlier than the entry, with a load under one day, crosses midnight: 22:00 to 06:00
    // with eight hours ends the day after.
    if (s >= e || chDiaria.value() >= 1)
        h.saida = diasCarga == 0 && std::floor(chDiaria.value() + e.value()) == 0 ? soma(d, s) : soma(d + diasCarga, s);
    else
        h.saida = soma(d + 1, s);
}

// Reads the row the dataset currently stands on, so the caller must locate the schedule first.
THorarioSobreaviso putHorario(TDataSet& horarios, TDateTime data)
{
    static constexpr const char* PARES[] = {"entrada1", "saida1", "entrada2", "saida2",
                                            "entrada3", "saida3", "entrada4", "saida4"};
    const auto hora = [&](const char* coluna) {
        TField& f = horarios.FieldByName(coluna);
        return f.IsNull() ? TDateTime() : f.AsDateTime();
    };
    THorarioSobreaviso h;
    h.chDiaria = hora("ch_diaria");
    putEntradaSaida(h, hora("entrada"), hora("saida"), h.chDiaria, data);
    // Carries the running date from pair to pair. After 20:00-02:00 it stands on the next day, so
    // a following 03:00-06:00 is dated there as well.
    TDateTime dataPar = DateOf(data);
    for (size_t k = 0; k < 4; ++k)
    {
        TField& fe = horarios.FieldByName(PARES[2 * k]);
        TField& fs = horarios.FieldByName(PARES[2 * k + 1]);
        if (fe.IsNull() || fs.IsNull())
            continue;
        const TDateTime he = HHMM(fe.AsDateTime(), false);
        const TDateTime hs = HHMM(fs.AsDateTime(), false);
        h.pares[2 * k] = soma(dataPar, he);
        // Equal times are ambiguous: the whole days of the load decide how far the exit moves, so
        // 08:00-08:00 lasts one day with a 24-hour load and nothing with a shorter one.
        if (hs < he)
            dataPar = dataPar + 1;
        else if (hs == he)
            dataPar = dataPar + std::floor(h.chDiaria.value());
        h.pares[2 * k + 1] = soma(dataPar, hs);
    }
    return h;
}

// Stops early with a flag that tells the caller why there are no hours: schedule not found, zero
// load, or a clash.
TSobreavisoDia calcularHorasSobreaviso(TDataSet& horarios, int idSobreaviso, int idNormal, TDateTime data,
                                       const TProgramacao& programacao, int dia)
{
    TSobreavisoDia r;
    // Locate also moves the dataset to the matching row, which putHorario then reads.
    if (!horarios.Locate("id", Variant(int64_t{idSobreaviso})))
        return r;
    r.encontrado = true;
    const THorarioSobreaviso h = putHorario(horarios, data);
    if (minutos(h.chDiaria) == 0)
    {
        r.cargaZerada = true;
        return r;
    }
    // Without a loaded programme or a valid day index, neither the clash test nor the deduction
    // can run, and the offered hours stand in full.
    const bool tabela = !programacao.vazia() && dia >= 0;
    if (idSobreaviso == idNormal || (tabela && !validarHorarioSobreaviso(programacao, dia, h.pares, false)))
    {
        r.choque = true;
        return r;
    }
    r.ofertadas = HHMM(h.chDiaria, true);
    // The day count comes from the dated exit: a 22:00-06:00 schedule gives 1, so the next day's
    // punches are checked too.
    r.horas = tabela ? descontarTrabalhoSobreaviso(programacao, dia, h.pares,
                                                   static_cast<int>(std::llround(DateOf(h.saida) - DateOf(data))),
                                                   r.ofertadas)
                     : r.ofertadas;
    return r;
}
