// The rules of the vacation and recess charts that need no database: the columns of a view, the month a plan shows
// in, the closed payroll months and the composition of a cell.
#include "uPlanejamentoFeriasRecesso.h"

#include <gtest/gtest.h>

namespace
{
TCampoDSM mes(int ano, int m)
{
    TCampoDSM c;
    c.dataInicio = EncodeDate(ano, m, 1);
    c.dataFim = EncodeDate(ano, m, DaysInAMonth(ano, m));
    return c;
}
} // namespace

TEST(PlanejamentoFeriasRecesso, columnsOfEachView)
{
    const auto semestre = TPlanejamentoFeriasRecesso::Colunas("M", EncodeDate(2024, 1, 1), EncodeDate(2024, 6, 30));
    ASSERT_EQ(semestre.size(), 6u);
    const char* nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho"};
    for (size_t i = 0; i < semestre.size(); ++i)
    {
        EXPECT_EQ(semestre[i].caption, nomes[i]);
        EXPECT_EQ(semestre[i].index, static_cast<int>(i));
        EXPECT_EQ(semestre[i].dataInicio, EncodeDate(2024, static_cast<int>(i) + 1, 1));
    }
    EXPECT_EQ(semestre[1].dataFim, EncodeDate(2024, 2, 29));

    // Months cut by the period: from a day to the month's end, both ends cut, a single day.
    const auto cortados = TPlanejamentoFeriasRecesso::Colunas("M", EncodeDate(2024, 1, 10), EncodeDate(2024, 3, 1));
    ASSERT_EQ(cortados.size(), 3u);
    EXPECT_EQ(cortados[0].caption, "Janeiro\rde\rqua 10/01");
    EXPECT_EQ(cortados[2].caption, "Março\rsex 01/03");
    const auto meio = TPlanejamentoFeriasRecesso::Colunas("M", EncodeDate(2024, 1, 10), EncodeDate(2024, 1, 20));
    ASSERT_EQ(meio.size(), 1u);
    // Every word after a space gets its capital, as in every caption of the portal.
    EXPECT_EQ(meio[0].caption, "Janeiro\rqua 10/01 A\rsáb 20/01");

    // Weeks close on Sundays: from Wednesday 03/01/2024.
    const auto semanas = TPlanejamentoFeriasRecesso::Colunas("S", EncodeDate(2024, 1, 3), EncodeDate(2024, 1, 14));
    ASSERT_EQ(semanas.size(), 2u);
    EXPECT_EQ(semanas[0].caption, "Semana 1\r03/01 a 07/01");
    EXPECT_EQ(semanas[1].dataInicio, EncodeDate(2024, 1, 8));
    EXPECT_EQ(TPlanejamentoFeriasRecesso::Colunas("D", EncodeDate(2024, 1, 6), EncodeDate(2024, 1, 7))[1].caption,
              "07/01\rdom");
}

TEST(PlanejamentoFeriasRecesso, theMonthsAPlanShowsIn)
{
    struct Caso
    {
        const char* nome;
        TDateTime inicio;
        int dias;
        bool janeiro, fevereiro;
    };
    const std::vector<Caso> casos = {
        {"30 days from 20 January: half of them in February", EncodeDate(2024, 1, 20), 30, true, true},
        {"30 days from 10 January: 8 in February", EncodeDate(2024, 1, 10), 30, true, false},
        {"starts in February", EncodeDate(2024, 2, 5), 10, false, true},
        {"no dates", TDateTime(), 0, false, false},
    };
    for (const Caso& c : casos)
    {
        const TDateTime fim = c.inicio.value() > 0 ? IncDay(c.inicio, c.dias - 1) : TDateTime();
        EXPECT_EQ(TPlanejamentoFeriasRecesso::PertenceAoCampo("M", c.inicio, c.dias, fim, mes(2024, 1)), c.janeiro)
            << c.nome;
        EXPECT_EQ(TPlanejamentoFeriasRecesso::PertenceAoCampo("M", c.inicio, c.dias, fim, mes(2024, 2)), c.fevereiro)
            << c.nome;
    }
    // Day columns show the days the plan covers, and only those.
    TCampoDSM dia;
    dia.dataInicio = dia.dataFim = EncodeDate(2024, 2, 8);
    EXPECT_TRUE(
        TPlanejamentoFeriasRecesso::PertenceAoCampo("D", EncodeDate(2024, 1, 10), 30, EncodeDate(2024, 2, 8), dia));
    dia.dataInicio = dia.dataFim = EncodeDate(2024, 2, 9);
    EXPECT_FALSE(
        TPlanejamentoFeriasRecesso::PertenceAoCampo("D", EncodeDate(2024, 1, 10), 30, EncodeDate(2024, 2, 8), dia));
}

TEST(PlanejamentoFeriasRecesso, closedPayrollMonths)
{
    const TDateTime hoje = EncodeDate(2024, 3, 15);
    struct Caso
    {
        int mes, ano;
        const char* ultimo;
        int prazo;
        bool fechado;
    };
    const std::vector<Caso> casos = {
        {3, 2024, "202403", 2, true},
        {5, 2024, "202403", 2, true},
        {6, 2024, "202403", 2, false},
        {3, 2024, "202403", 0, true},
        {4, 2024, "202403", 0, false},
        {12, 2023, "202403", 0, true},
        {1, 2025, "202411", 2, true},
        {2, 2025, "202411", 2, false},
        // Without a closed month for the group: months before today's, the year included.
        {2, 2024, "", 5, true},
        {12, 2023, "", 0, true},
        {3, 2024, "", 0, false},
        {4, 2023, "", 0, true},
        {1, 2025, "", 0, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TPlanejamentoFeriasRecesso::MesFechado(c.mes, c.ano, c.ultimo, c.prazo, hoje), c.fechado)
            << c.mes << "/" << c.ano << " last closed " << c.ultimo << " lead " << c.prazo;
}

TEST(PlanejamentoFeriasRecesso, cellComposition)
{
    const TCoresPlanejamento cores;
    TDado d;
    d.campo = mes(2024, 1);
    d.planejamento.text = "<h6><b>10d</b></h6>";
    d.planejamento.hint = "plano";
    d.planejamento.status = "A";
    d.feriasRecesso.text = "<h6><b>20d</b></h6>";
    d.feriasRecesso.hint = "gozadas";
    d.periodoAquisitivo.text = "<p>Início de um novo período aquisitivo: 01/01/2024 à 31/12/2024</p>";
    TPlanejamentoFeriasRecesso::ComporCelula(d, "M", cores, true);
    // The taken vacation wins the short text and the colour; the plan goes to the tooltip.
    EXPECT_EQ(d.color, cores.feriasRecesso);
    EXPECT_EQ(d.text, "<h6><b>20d</b></h6>");
    EXPECT_EQ(d.hint, "\rgozadas\r<h6><b>10d</b></h6>\rplano\r" + d.periodoAquisitivo.text);

    TDado cancelado;
    cancelado.campo = mes(2024, 1);
    cancelado.planejamento.text = "<h6><b>10d</b></h6>";
    cancelado.planejamento.status = "C";
    cancelado.movimentacao.text = "5d";
    cancelado.movimentacao.hint = "licença";
    TPlanejamentoFeriasRecesso::ComporCelula(cancelado, "M", cores, true);
    EXPECT_EQ(cancelado.color, cores.planejadoCancelado);
    EXPECT_EQ(cancelado.hint, "\r5d\rlicença");
    // The recess chart leaves the movement's tooltip out; holidays and weekends colour only day columns.
    TPlanejamentoFeriasRecesso::ComporCelula(cancelado, "M", cores, false);
    EXPECT_EQ(cancelado.hint, "\r5d");
    TDado sabado;
    sabado.campo.dataInicio = sabado.campo.dataFim = EncodeDate(2024, 1, 6);
    sabado.feriado = "Feriado: 06/01/2024 - Reis";
    TPlanejamentoFeriasRecesso::ComporCelula(sabado, "M", cores, true);
    EXPECT_EQ(sabado.color, COR_BRANCA);
    TPlanejamentoFeriasRecesso::ComporCelula(sabado, "D", cores, true);
    EXPECT_EQ(sabado.color, cores.feriado);
    EXPECT_EQ(sabado.hint, "\rFeriado: 06/01/2024 - Reis");
}
