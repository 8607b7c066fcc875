/*
 * Supplies the report tests with files, golden comparisons, small data sets and a function
 * registry. The rows are chosen together with the templates and the expected texts, so changing a
 * value here also changes golden files and literals in the tests.
 */
#include "DadosRelatorioTeste.h"

#include "Texto.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// A file that cannot be opened reads as an empty string, with no error raised here.
std::string lerArquivoTeste(const std::string& relativo)
{
    std::ifstream f(std::filesystem::path(QX_TESTS_DIR) / relativo, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void compararGolden(const std::string& nome, const std::string& obtido)
{
    const auto caminho = std::filesystem::path(QX_TESTS_DIR) / "golden" / (nome + ".txt");
    // With the variable set, to whatever value, the golden is rewritten and nothing is compared.
    if (std::getenv("QX_ATUALIZAR_GOLDEN"))
    {
        std::ofstream(caminho, std::ios::binary) << obtido;
        return;
    }
    EXPECT_EQ(lerArquivoTeste("golden/" + nome + ".txt"), obtido) << "golden " << caminho;
}

// Rows of one department stay adjacent, since groups break when the value changes. The first sums
// to 1234.50 + 2500 = 3734.50.
std::unique_ptr<TDataSet> salariosTeste()
{
    using T = TFieldType;
    return dataSetTeste(
        {{"departamento", T::ftString}, {"nome", T::ftString}, {"cpf", T::ftString}, {"salario", T::ftCurrency}},
        {{"Administração", "Ana Souza", "12345678909", Currency::fromDecimalText("1234.5")},
         {"Administração", "Bruno Lima", "98765432100", Currency::fromDecimalText("2500")},
         {"Produção", "Carla Dias", "11122233396", Currency::fromDecimalText("3100.25")},
         {"Vendas", "Diego Reis", "", Currency::fromDecimalText("999.99")},
         {"Vendas", "Élida Nunes", "55566677788", Currency::fromDecimalText("1000000")}});
}

std::unique_ptr<TDataSet> pessoasTeste()
{
    using T = TFieldType;
    return dataSetTeste({{"ID", T::ftInteger}, {"Nome", T::ftString}, {"Observacao", T::ftString}},
                        {{int64_t{1}, "Ana Souza",
                          "primeira linha\rsegunda linha\rterceira linha, longa o bastante para não caber na largura "
                          "do memo e seguir na linha de baixo"},
                         {int64_t{2}, "Bruno Lima", ""}});
}

// Ana's events are split by one whose id matches no person: linked printing must skip it, unlinked
// printing shows it under both people.
std::unique_ptr<TDataSet> eventosTeste()
{
    using T = TFieldType;
    return dataSetTeste({{"id", T::ftInteger}, {"descricao", T::ftString}, {"valor", T::ftCurrency}},
                        {{int64_t{1}, "Salário", Currency::fromDecimalText("3000")},
                         {int64_t{3}, "Outra pessoa", Currency::fromDecimalText("1")},
                         {int64_t{1}, "Horas extras", Currency::fromDecimalText("234.56")}});
}

const TRegistroFuncoesRelatorio& funcoesTeste()
{
    // Built once, on first use, even when threads arrive together; the returned reference stays
    // valid until program exit.
    static const TRegistroFuncoesRelatorio registro = [] {
        TRegistroFuncoesRelatorio r;
        r.registrar("Maiusculas", "function Maiusculas(const texto: String): String;",
                    [](const std::vector<Variant>& a) { return Variant(AnsiUpperCase(a[0].asString())); });
        r.registrar("Dobro", "function Dobro(n: Integer): Integer;",
                    [](const std::vector<Variant>& a) { return Variant(a[0].asInteger() * 2); });
        return r;
    }();
    return registro;
}
