#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FormulaFuzz.h"
#include "support/FormulaTeste.h"

namespace
{
// Every input the fuzzer kept runs again in the ordinary build, so a fault it once reached stays covered.
TEST(FormulaCorpus, everyKeptInputEndsInAValueOrAnErrorOfTheLanguage)
{
    int lidos = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(std::filesystem::path(QX_TESTS_DIR) / "corpus"))
    {
        std::ifstream entrada(arquivo.path(), std::ios::binary);
        std::stringstream conteudo;
        conteudo << entrada.rdbuf();
        EXPECT_NO_THROW(exercitarFormula(conteudo.str())) << arquivo.path();
        ++lidos;
    }
    EXPECT_GT(lidos, 100);
}

// Inputs too large to keep as files: deep nesting and long chains, whole and cut off at random-looking places,
// through the same harness the fuzzer drives.
TEST(FormulaCorpus, longAndDeepInputsEndInAValueOrAnErrorOfTheLanguage)
{
    const std::vector<std::string> entradas = {
        repetir("SE a > 1\r", 20'000) + repetir("FIMSE\r", 20'000),
        repetir("PERCORRA itens\r", 20'000) + repetir("FIMPERCORRA\r", 20'000),
        "resultado := " + repetir("(", 40'000) + "1" + repetir(")", 40'000),
        "resultado := " + repetir("inteiro(", 100'000) + "1" + repetir(")", 100'000),
        "resultado := " + repetir("a + ", 40'000) + "1",
        "resultado := " + repetir("a > 1 E ", 40'000) + "a > 1",
        "resultado := " + repetir("a / (", 40'000) + "obj.n",
        "resultado := " + repetir("2 ^ ", 40'000) + "2",
        "resultado := " + repetir("x := ", 40'000) + "1",
    };
    for (const auto& entrada : entradas)
        for (size_t corte : {entrada.size(), entrada.size() / 2, entrada.size() / 3 + 1})
            EXPECT_NO_THROW(exercitarFormula(entrada.substr(0, corte))) << entrada.substr(0, 40) << " / " << corte;
}
} // namespace
