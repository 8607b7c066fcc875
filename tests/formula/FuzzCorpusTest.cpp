#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FormulaFuzz.h"

// Every input the fuzzer kept runs again in the ordinary build, so a fault it once reached stays covered.
TEST(FormulaCorpus, everyKeptInputEndsInAValueOrAnErrorOfTheLanguage)
{
    const auto pasta = std::filesystem::path(QX_TESTS_DIR) / "corpus";
    int lidos = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(pasta))
    {
        std::ifstream entrada(arquivo.path(), std::ios::binary);
        std::stringstream conteudo;
        conteudo << entrada.rdbuf();
        EXPECT_NO_THROW(exercitarFormula(conteudo.str())) << arquivo.path();
        ++lidos;
    }
    EXPECT_GT(lidos, 100);
}
