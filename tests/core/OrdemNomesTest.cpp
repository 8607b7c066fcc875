#include "OrdemNomes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(OrdemNomes, NamesComeInTheOrderAReaderOfPortugueseExpects)
{
    // Each pair in order, where the order of their bytes is the other way round.
    const std::pair<const char*, const char*> pares[] = {
        {"Fábio", "Felipe"},
        {"FÁBIO LIMA", "FELIPE SOUZA"},
        {"Álvaro", "Alves"},
        {"Érica", "Eva"},
        {"João", "Joaquim"},
        {"ana", "Bruno"},
        {"Zé", "Zeca"},
        {"Íris", "Isabel"},
    };
    for (const auto& [antes, depois] : pares)
    {
        SCOPED_TRACE(std::string(antes) + " < " + depois);
        EXPECT_LT(CompararNomes(antes, depois), 0);
        EXPECT_GT(CompararNomes(depois, antes), 0);
    }
    // Accents and case decide only between names otherwise equal, and the same name is equal to itself.
    EXPECT_NE(CompararNomes("José", "Jose"), 0);
    EXPECT_NE(CompararNomes("ana", "Ana"), 0);
    EXPECT_EQ(CompararNomes("João", "João"), 0);

    std::vector<std::string> nomes = {"Felipe", "fábio", "Fabiana", "Élio", "Eduardo", "Fábio"};
    std::sort(nomes.begin(), nomes.end(), [](const auto& a, const auto& b) { return CompararNomes(a, b) < 0; });
    EXPECT_EQ(nomes, (std::vector<std::string>{"Eduardo", "Élio", "Fabiana", "fábio", "Fábio", "Felipe"}));
}
