#include "support/DadosRelatorioTeste.h"
#include "support/RelatorioFuzz.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
std::string repetir(const std::string& s, int n)
{
    std::string r;
    r.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}
} // namespace

// Every input the fuzzer kept runs again in the ordinary build, so a fault it once reached stays covered.
TEST(RelatorioCorpus, everyKeptInputEndsInAListOrAnErrorOfTheEngine)
{
    int lidos = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(std::filesystem::path(QX_TESTS_DIR) / "corpus"))
    {
        std::ifstream entrada(arquivo.path(), std::ios::binary);
        std::stringstream conteudo;
        conteudo << entrada.rdbuf();
        EXPECT_NO_THROW(exercitarRelatorio(conteudo.str())) << arquivo.path();
        ++lidos;
    }
    EXPECT_GE(lidos, 5);
}

// Inputs too large to keep as files: deep nesting in JSON and in expressions, long chains.
TEST(RelatorioCorpus, deepAndLongInputsEndInAnErrorOfTheEngine)
{
    const std::string detalhe = R"({"format":"quorinax-report","version":1,"bands":[{"kind":"detail","elements":[)";
    for (const std::string& entrada : {
             repetir("[", 100'000) + repetir("]", 100'000),
             repetir("{\"a\":", 50'000) + "1" + repetir("}", 50'000),
             repetir("(", 50'000) + "1" + repetir(")", 50'000),
             repetir("not ", 50'000) + "true",
             repetir("1 + ", 50'000) + "1",
             repetir("Dobro(", 50'000) + "1" + repetir(")", 50'000),
             detalhe + R"({"type":"expression","expression":")" + repetir("(", 1000) + "1" + repetir(")", 1000) +
                 "\"}]}]}",
             detalhe + R"({"type":"memo","width_mm":5,"text":")" + repetir("palavra ", 20'000) + "\"}]}]}",
         })
        EXPECT_NO_THROW(exercitarRelatorio(entrada)) << entrada.substr(0, 80);
}
