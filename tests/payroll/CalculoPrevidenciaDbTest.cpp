/*
 * Checks how a contribution table is chosen from the database by year and month, and what the
 * calculation makes of it. One test fills both tables with three small table versions, reads one
 * through lerTabelaInss, then builds TPrevidencia objects for months before, between and after the
 * stored ones.
 */
#include "CalculoPrevidencia.h"
#include "PgTeste.h"

#include <gtest/gtest.h>

namespace
{
class PrevidenciaDb : public PgTeste
{
};

TEST_F(PrevidenciaDb, readsTheLatestTableNotAfterTheCompetence)
{
    auto c = conectar();
    // The bracket rows go in out of order; the front and back checks below rely on reading them
    // back by ascending faixa.
    c->Execute(
        "create table tabela_inss (id int primary key, mes int, ano int, percDiretores numeric(5,2),"
        " percAutonomos numeric(5,2), percCarreteiros numeric(5,2), percCooperados numeric(5,2),"
        " percSestSenat numeric(5,2), percSenat numeric(5,2));"
        "create table tabela_inss_faixas (id serial, idInss int, faixa numeric(13,2), aliquota numeric(13,2));"
        "insert into tabela_inss values (1, 1, 2019, 20, 20, 20, 20, 2.5, 1), (2, 3, 2020, 21, 22, 23, 24, 2.5, 1),"
        " (3, 1, 2021, 20, 20, 20, 20, 2.5, 1);"
        "insert into tabela_inss_faixas (idInss, faixa, aliquota) values (1, 5839.45, 11), (1, 1751.81, 8),"
        " (1, 2919.72, 9), (2, 2089.60, 9), (2, 6101.06, 14), (2, 1045.00, 7.5), (2, 3134.40, 12),"
        " (3, 6433.57, 14), (3, 1100.00, 7.5)");

    const TTabelaInss t = lerTabelaInss(*c, 2020, 12);
    EXPECT_EQ(t.percDiretores, 21);
    EXPECT_EQ(t.percAutonomos, 22);
    EXPECT_EQ(t.percCarreteiros, 23);
    EXPECT_EQ(t.percCooperados, 24);
    ASSERT_EQ(t.faixas.size(), 4u);
    EXPECT_EQ(t.faixas.front().faixa, Currency::fromDecimalText("1045"));
    EXPECT_EQ(t.faixas.back().faixa, Currency::fromDecimalText("6101.06"));

    TPrevidencia prev(2020, 3, *c);
    Currency aliquota;
    // 1045.00 × 7.5 gives 78.37, 1044.60 × 9 gives 94.01 and 910.40 × 12 gives 109.24, each cut to
    // the cent.
    EXPECT_EQ(prev.calcular(3000, 0, 0, 0, 0, "101", aliquota), Currency::fromDecimalText("281.62"));
    // February 2020 comes before the March table, so January 2019 still applies.
    EXPECT_EQ(TPrevidencia(2020, 2, *c).teto, Currency::fromDecimalText("5839.45"));
    EXPECT_EQ(TPrevidencia(2024, 7, *c).teto, Currency::fromDecimalText("6433.57"));
    EXPECT_TRUE(TPrevidencia(2018, 12, *c).isEmpty());
}
} // namespace
