/*
 * Checks the contribution arithmetic without a database, on a table built in memory. A list of
 * cases runs through calcular, covering the progressive brackets from March 2020, the single rate
 * before it, bases already taxed elsewhere and the special categories. The remaining tests cover
 * the ceiling and maximum contribution, the drivers' reduced base, an empty table and the
 * truncation that the cent results depend on.
 */
#include "CalculoPrevidencia.h"

#include <gtest/gtest.h>

namespace
{
// Builds the amount from decimal text, so that values such as 2089.60 are exact and can be
// compared with EXPECT_EQ.
Currency c(const char* texto)
{
    return Currency::fromDecimalText(texto);
}

// The table in force from March 2020.
TTabelaInss tabela2020()
{
    TTabelaInss t;
    t.percDiretores = 20;
    t.percAutonomos = 20;
    t.percCooperados = 20;
    t.percCarreteiros = 20;
    // Listed out of order: the tests pass only if the calculation takes the brackets by ascending
    // limit and not by position.
    t.faixas = {{c("2089.60"), 9}, {c("1045.00"), c("7.5")}, {c("6101.06"), 14}, {c("3134.40"), 12}};
    return t;
}

// One call of calcular with its expected results. Amounts are kept as text and converted by c() in
// the loop; the three accumulated bases follow the order of calcular's parameters.
struct TCaso
{
    const char* descricao;
    int ano, mes;
    const char* categoria;
    const char* base;
    const char* acumuladaMesmaFonte;
    const char* acumuladaEmpregado;
    const char* acumuladaEmpregadoIndiv;
    const char* esperado;
    const char* aliquota;
};

TEST(Previdencia, contributionOfTheMonth)
{
    // The accumulated bases act differently. The same payer's 1045 joins the 1955 and the brackets
    // restart from zero, giving 281.62 on 3000. Another employer's 1045 only uses up the first
    // bracket, so 1000 is taxed at 9. Under the single rate, 5500 leaves 601.06 below the ceiling,
    // and 14% of it is cut to 84.14.
    const TCaso casos[] = {
        {"progressive, each bracket's share cut to the cent", 2020, 3, "101", "3000", "0", "0", "0", "281.62", "12"},
        {"one rate before March 2020", 2020, 2, "101", "3000", "0", "0", "0", "360", "12"},
        {"the first bracket already taxed", 2020, 3, "101", "1000", "0", "1045", "0", "90", "9"},
        {"a base above the ceiling stops at it", 2023, 1, "101", "10000", "0", "0", "0", "713.08", "14"},
        {"the same payer's earlier base counts", 2020, 3, "101", "1955", "1045", "0", "0", "281.62", "12"},
        {"bases already at the ceiling", 2020, 3, "101", "3000", "0", "0", "6101.06", "0", "0"},
        {"single rate limited by what was taxed", 2020, 2, "101", "1000", "0", "5500", "0", "84.14", "14"},
        {"short-term rural worker, after 2020", 2021, 6, "102", "3000", "0", "0", "0", "240", "8"},
        {"short-term rural worker, before 2020", 2019, 6, "102", "3000", "0", "0", "0", "240", "8"},
        {"director pays the table's own rate", 2020, 3, "721", "3000", "0", "0", "0", "600", "20"},
        {"self-employed", 2022, 3, "701", "3000", "0", "0", "0", "600", "20"},
        // Whole codes only: "1" and "72" are no special categories.
        {"a short code is no special category", 2020, 3, "1", "3000", "0", "0", "0", "281.62", "12"},
        {"part of a director code", 2020, 3, "72", "3000", "0", "0", "0", "281.62", "12"},
        {"no base", 2020, 3, "101", "0", "0", "0", "0", "0", "0"},
    };
    for (const TCaso& k : casos)
    {
        SCOPED_TRACE(k.descricao);
        TPrevidencia prev(k.ano, k.mes, tabela2020());
        // Starts at a value no case expects, so a call that left the rate unwritten would fail,
        // including the cases that expect 0.
        Currency aliquota = 99;
        const Currency valor = prev.calcular(c(k.base), c(k.acumuladaMesmaFonte), c(k.acumuladaEmpregado),
                                             c(k.acumuladaEmpregadoIndiv), Currency(), k.categoria, aliquota);
        EXPECT_EQ(valor, c(k.esperado)) << valor.toDecimalText();
        EXPECT_EQ(aliquota, c(k.aliquota)) << aliquota.toDecimalText();
    }
}

TEST(Previdencia, ceilingMaximumAndDriversShare)
{
    TPrevidencia prev(2020, 3, tabela2020());
    EXPECT_EQ(prev.teto, c("6101.06"));
    EXPECT_FALSE(prev.isEmpty());
    EXPECT_EQ(prev.ContribuicaoMaxima("101"), c("713.08"));
    EXPECT_EQ(prev.ContribuicaoMaxima("701"), c("1220.21")); // 6101.06 × 20 = 122021.2
    EXPECT_EQ(prev.ContribuicaoMaxima("102"), c("488.08"));

    Currency valor = 1000;
    prev.ajustarBaseCalculo(valor, "712");
    // Category 712 contributes on 20% of the amount; 101 below leaves it untouched.
    EXPECT_EQ(valor, 200);
    valor = 1000;
    prev.ajustarBaseCalculo(valor, "101");
    EXPECT_EQ(valor, 1000);
    EXPECT_TRUE(TPrevidencia::isMotoristaCooperado("734"));
    EXPECT_FALSE(TPrevidencia::isMotoristaCooperado("71"));
    EXPECT_FALSE(TPrevidencia::isMotoristaCooperado(""));
}

TEST(Previdencia, withoutATableNothingIsDue)
{
    TPrevidencia prev(2020, 3, TTabelaInss{});
    EXPECT_TRUE(prev.isEmpty());
    EXPECT_EQ(prev.teto, 0);
    Currency aliquota = 5;
    EXPECT_EQ(prev.calcular(3000, 0, 0, 0, 0, "101", aliquota), 0);
    EXPECT_EQ(aliquota, 0);
    // January 2019 takes the single-rate rule, so the empty table is tried under both
    // calculations.
    TPrevidencia antes(2019, 1, TTabelaInss{});
    EXPECT_EQ(antes.calcular(3000, 0, 0, 0, 0, "101", aliquota), 0);
}

TEST(Previdencia, truncatedPercentageDropsFractionsOfACent)
{
    // 78.375, 123.456 and 0.0999 would all round up; the cut keeps the lower cent.
    EXPECT_EQ(percentualTruncado(c("1045"), c("7.5")), c("78.37"));
    EXPECT_EQ(percentualTruncado(c("1234.56"), 10), c("123.45"));
    EXPECT_EQ(percentualTruncado(c("0.0999"), 100), c("0.09"));
}
} // namespace
