/*
 * Checks the vacation and recess rules on values built in memory, without a database. For leaves,
 * afastamento builds a row and processar turns the rows into movements, adjusting their dates and
 * setting the length flags; only then can analise judge one monthly step, changing the step date
 * and the twelfths it receives. The remaining tests call the functions for absences, days of rest
 * and monthly dates directly.
 */
#include "CalculoAdicionais.h"

#include "CalculoAvosFerias.h"
#include "CalculoAvosRecesso.h"

#include <gtest/gtest.h>

namespace
{
// A leave type that loses vacation: so many days or months, counted consecutively or over the period.
TLinhaMovimentacao afastamento(TDateTime inicio, std::optional<TDateTime> fim, int prazo, const char* tipoPrazo,
                               const char* contagem = "C")
{
    TLinhaMovimentacao l;
    l.dataInicial = inicio;
    l.dataFinal = fim;
    l.perdeFerias = "1";
    l.perdeFeriasPrazo = prazo;
    l.perdeFeriasTipoPrazo = tipoPrazo;
    l.perdeFeriasTipoContagem = contagem;
    // Messages about a lost period begin with this text.
    l.descricaoResumida = "Auxílio doença";
    return l;
}

TMovimentacaoPerdeFerias movimentos(std::vector<TLinhaMovimentacao> linhas, TDateTime de, TDateTime ate)
{
    // No connection is given, as the caller hands the rows to processar. The last date lies beyond
    // the leaves passed through this helper, so their ends are not cut.
    TMovimentacaoPerdeFerias m(nullptr, 1, de, ate, EncodeDate(2030, 12, 31));
    m.processar(linhas);
    return m;
}

TEST(Movimentacoes, paidDaysShiftTheStartAndTheLengthFlagsFollowTheRule)
{
    const TDateTime inicio = EncodeDate(2024, 3, 1);
    TLinhaMovimentacao pago = afastamento(inicio, EncodeDate(2024, 3, 31), 6, "M");
    pago.diasRemuneracao = 15;
    auto m = movimentos({pago}, inicio, EncodeDate(2025, 2, 28));
    EXPECT_EQ(m.movimentosColaborador.at(0).inicio, EncodeDate(2024, 3, 15)); // counts from its 15th day
    pago.diasMesmoMotivo = 20; // the employer paid them on an earlier leave for the same reason
    // 20 days already paid use up the 15, and the remainder stops at zero instead of going to -5:
    // the start is 01/03 + 0 - 1 = 29/02.
    EXPECT_EQ(movimentos({pago}, inicio, EncodeDate(2025, 2, 28)).movimentosColaborador.at(0).inicio, inicio - 1);

    // Six months: exactly six months sets the flag, one day less does not.
    const TDateTime seisMeses = IncMonth(inicio, 6) - 1;
    // Both leaves start on 01/03; the first ends on 31/08 and the second on 30/08.
    const auto mov = movimentos({afastamento(inicio, seisMeses, 6, "M"), afastamento(inicio, seisMeses - 1, 6, "M")},
                                inicio, EncodeDate(2025, 2, 28));
    EXPECT_TRUE(mov.movimentosColaborador.at(0).perdeFeriasCasoTpPrazoMeses);
    EXPECT_FALSE(mov.movimentosColaborador.at(1).perdeFeriasCasoTpPrazoMeses);
    // The message is already there after processar; analise has not run.
    EXPECT_EQ(mov.mensagemPerdaPeriodoAquisitivo, "Auxílio doença superior a 6 mes(es) ");

    // Ends after the payroll competence are cut to its last day; an open one takes the process end.
    TMovimentacaoPerdeFerias cortada(nullptr, 1, inicio, EncodeDate(2025, 2, 28), EncodeDate(2024, 6, 30));
    // Set before processar, which needs it to close the open leaves.
    cortada.setDataFimProcesso(EncodeDate(2024, 6, 30));
    cortada.processar({afastamento(inicio, EncodeDate(2024, 12, 31), 6, "M"), afastamento(inicio, std::nullopt, 6, "M"),
                       afastamento(EncodeDate(2024, 7, 1), std::nullopt, 6, "M")});
    ASSERT_EQ(cortada.movimentosColaborador.size(), 2u); // the third starts after the competence
    EXPECT_EQ(cortada.movimentosColaborador[0].fim, EncodeDate(2024, 6, 30));
    EXPECT_EQ(cortada.movimentosColaborador[1].fim, EncodeDate(2024, 6, 30));
}

TEST(Movimentacoes, aConsecutiveLeaveLosesThePeriodOnlyWhenItBeginsBeforeTheStepsFifteenthDay)
{
    // The step runs from 01/03 to 01/04; the leave lasts 40 days against a limit of 30.
    const TDateTime anterior = EncodeDate(2024, 3, 1), passo = EncodeDate(2024, 4, 1);
    const struct
    {
        int diaInicio;
        bool perde;
    } casos[] = {{14, true}, {15, false}, {1, true}};
    for (const auto& c : casos)
    {
        const TDateTime inicio = EncodeDate(2024, 3, c.diaInicio);
        // Both ends count, so inicio + 39 makes 40 days.
        auto m = movimentos({afastamento(inicio, inicio + 39, 30, "D")}, anterior, EncodeDate(2025, 2, 28));
        TDateTime atual = passo;
        int avos = 5;
        // atual and avos go in and come out changed. Starting on 14/03, the leave ends on 22/04,
        // so atual moves to 23/04 and the 5 twelfths drop to 0. Starting on 15/03, atual stays at
        // 01/04 and the step earns the sixth twelfth.
        m.analise(atual, anterior, avos, anterior, EncodeDate(2025, 2, 28));
        EXPECT_EQ(m.perdeuPeriodoAquisitivo, c.perde) << c.diaInicio;
        EXPECT_EQ(atual, c.perde ? inicio + 40 : passo) << c.diaInicio;
        EXPECT_EQ(avos, c.perde ? 0 : 6) << c.diaInicio;
    }
}

TEST(Movimentacoes, daysAddedUpOverThePeriodLoseItPastTheLimit)
{
    // Six months allow 183 days (6 × 30.5): two leaves of 100 and 83 days keep the period, a day more loses it.
    const TDateTime iniPer = EncodeDate(2024, 1, 1), fimPer = EncodeDate(2024, 12, 31);
    for (int segundo : {83, 84})
    {
        const TDateTime a = EncodeDate(2024, 2, 1), b = EncodeDate(2024, 8, 1);
        // "P" adds the leaves up over the period: 100 + 83 = 183 keeps it, 100 + 84 = 184 loses
        // it.
        auto m = movimentos({afastamento(a, a + 99, 6, "M", "P"), afastamento(b, b + segundo - 1, 6, "M", "P")}, iniPer,
                            fimPer);
        TDateTime atual = EncodeDate(2024, 9, 1);
        int avos = 0;
        // The step ends on 01/09, when only 31 days of the second leave have passed, yet its whole
        // length counts: 100 + 31 would stay under the limit. On loss atual becomes 24/10, the day
        // after the leave.
        m.analise(atual, EncodeDate(2024, 8, 1), avos, iniPer, fimPer);
        EXPECT_EQ(m.perdeuPeriodoAquisitivo, segundo == 84);
        if (m.perdeuPeriodoAquisitivo)
        {
            EXPECT_EQ(atual, b + segundo);
        }
    }
}

TEST(Faltas, hoursOverTheDailyHoursAndWholeDays)
{
    const struct
    {
        const char* referencia;
        double faltas, chDsr;
        // Hours are divided by the daily hours and the fraction is dropped: 15 / 8 gives 1 and 7.5
        // / 8 gives 0. Days ignore the daily hours, so zero does no harm there; hours with zero
        // daily hours give 0, and so does an unknown reference.
        int esperado;
    } casos[] = {{"H", 16, 8, 2}, {"H", 15, 8, 1}, {"H", 7.5, 8, 0}, {"D", 3, 0, 3}, {"H", 16, 0, 0}, {"X", 5, 8, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(faltasDaLinha(c.referencia, c.faltas, c.chDsr), c.esperado) << c.referencia << c.faltas;
}

TEST(AvosFerias, daysByAbsencesAndByTwelfths)
{
    // The pairs sit on both sides of each limit: up to 5 absences give 30 days, up to 14 give 24,
    // up to 23 give 18, up to 32 give 12, and more give none.
    const std::pair<int, int> dias[] = {{0, 30},  {5, 30},  {6, 24},  {14, 24}, {15, 18},
                                        {23, 18}, {24, 12}, {32, 12}, {33, 0}};
    for (const auto& [faltas, esperado] : dias)
        EXPECT_EQ(TAvosFerias::getDias(faltas), esperado) << faltas;
    // With twelfths the days are prorated: 30 × 6 / 12 = 15, 24 × 6 / 12 = 12 and 18 × 7 / 12 =
    // 10.5.
    EXPECT_EQ(TAvosFerias::getDias(5, 6), Currency::fromDecimalText("15"));
    EXPECT_EQ(TAvosFerias::getDias(14, 6), Currency::fromDecimalText("12"));
    EXPECT_EQ(TAvosFerias::getDias(23, 7), Currency::fromDecimalText("10.5"));
    EXPECT_EQ(TAvosFerias::getDias(33, 12), Currency::fromDecimalText("12")); // no zero above 32 here

    // Weekly hours against days of rest. The last bracket includes 25 itself; anything above it
    // gives 0.
    const std::pair<double, int> parcial[] = {{5, 8},   {10, 10}, {15, 12},  {20, 14},
                                              {22, 16}, {25, 18}, {25.5, 0}, {26, 0}};
    for (const auto& [horas, esperado] : parcial)
        EXPECT_EQ(diasGozoTempoParcial(horas), esperado) << horas;
}

TEST(AvosFerias, monthlyStepsKeepTheReferenceDay)
{
    // Each step is computed from the previous one, corrected against the reference day.
    const auto passos = [](TDateTime referencia, int n) {
        std::vector<TDateTime> r;
        TDateTime a = referencia;
        for (int i = 0; i < n; ++i)
            r.push_back(a = CorrigeDataAquisicao(referencia, IncMonth(a, 1)));
        return r;
    };
    // The correction is what brings back the 31st: from 28/02 IncMonth alone gives 28/03, and
    // every later step would stay on the 28th.
    EXPECT_EQ(passos(EncodeDate(2023, 1, 31), 4),
              (std::vector<TDateTime>{EncodeDate(2023, 2, 28), EncodeDate(2023, 3, 31), EncodeDate(2023, 4, 30),
                                      EncodeDate(2023, 5, 31)}));
    EXPECT_EQ(passos(EncodeDate(2023, 1, 29), 4),
              (std::vector<TDateTime>{EncodeDate(2023, 2, 28), EncodeDate(2023, 3, 31), EncodeDate(2023, 4, 30),
                                      EncodeDate(2023, 5, 30)}));
    EXPECT_EQ(passos(EncodeDate(2024, 1, 10), 2),
              (std::vector<TDateTime>{EncodeDate(2024, 2, 10), EncodeDate(2024, 3, 10)}));
}

TEST(AvosRecesso, stepsOfAnInternAdmittedOnThe31st)
{
    const TDateTime inicio = EncodeDate(2024, 1, 31);
    std::vector<TDateTime> passos;
    // The arguments are in the opposite order to CorrigeDataAquisicao: here the stepped date comes
    // first and the reference second. Both are TDateTime, so swapping them would still compile.
    // From 29/02 IncMonth gives 29/03, which the reference day moves to 31/03.
    TDateTime a = inicio;
    for (int i = 0; i < 4; ++i)
        passos.push_back(a = CorrigeDataAquisicaoRecesso(IncMonth(a, 1), inicio));
    EXPECT_EQ(passos, (std::vector<TDateTime>{EncodeDate(2024, 2, 29), EncodeDate(2024, 3, 31), EncodeDate(2024, 4, 30),
                                              EncodeDate(2024, 5, 31)}));
    EXPECT_EQ(TAvosRecesso::GetDias(6), 24);
}
} // namespace
