/*
 * Checks the widths that larguraCelulas gives the seven days of a week: a run's length in its
 * first cell, 0 in the cells it covers and 1 elsewhere, so each row adds up to 7.
 */
#include "uMesclaPlanejamento.h"

#include <gtest/gtest.h>

TEST(MesclaPlanejamento, runsOfOneSpecialTextBecomeOneCell)
{
    const std::string ferias = "Período: 05/03/2024 a 07/03/2024";
    const std::string outras = "Período: 08/03/2024 a 20/03/2024";
    struct Caso
    {
        const char* nome;
        std::vector<std::string> textos;
        std::vector<int> larguras;
    };
    // Touching plans stay apart because their texts differ; empty texts are equal but never merge.
    const std::vector<Caso> casos = {
        {"vacation Tuesday to Thursday", {"", ferias, ferias, ferias, "", "", ""}, {1, 3, 0, 0, 1, 1, 1}},
        {"a whole week", std::vector<std::string>(7, ferias), {7, 0, 0, 0, 0, 0, 0}},
        {"two plans side by side stay two cells", {"", "", ferias, ferias, outras, outras, ""}, {1, 1, 2, 0, 2, 0, 1}},
        {"an exam alone on Sunday", {"", "", "", "", "", "", "Periódico"}, {1, 1, 1, 1, 1, 1, 1}},
        {"nothing special", std::vector<std::string>(7, ""), {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(larguraCelulas(caso.textos), caso.larguras) << caso.nome;
}
