// The scoring of evaluations and surveys, and the goal bands that grade a goal-linked question: the figures the
// questionnaire pages show, computed without the database.
#include "DataSetTeste.h"
#include "FuncoesMetas.h"
#include "uMediaAvaliacaoColaborador.h"

#include <gtest/gtest.h>

namespace
{
Currency c(const char* texto)
{
    return Currency::fromDecimalText(texto);
}

TEST(MediaAvaliacao, osTresMetodosEOsCasosSemDivisor)
{
    const TRespostasPerguntas oitoESeis = {{1, c("2"), c("8")}, {2, c("1"), c("6")}};
    struct Caso
    {
        const char* metodo;
        TRespostasPerguntas respostas;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"S", oitoESeis, "7"},
        {"P", oitoESeis, "7.33"},
        {"T", oitoESeis, "22"},
        {"P", {{1, c("1"), c("7")}, {2, c("1"), c("8")}}, "7.5"},
        {"S", {{1, c("1"), c("9.999")}}, "10"},
        {"P", {{1, c("0"), c("8")}, {2, c("0"), c("6")}}, "0"},
        {"S", {}, "0"},
        {"P", {}, "0"},
        {"T", {}, "0"},
        {"X", oitoESeis, "0"},
    };
    for (const Caso& k : casos)
    {
        // The individual method scores one respondent; the final method the evaluators together.
        TMediaAvaliacaoColaborador individual("aval", "A", 1, "S", k.metodo, "");
        TMediaAvaliacaoColaborador final("aval", "A", 1, k.metodo, "S", "");
        EXPECT_EQ(individual.getMediaParcialColaborador(k.respostas).toDecimalText(), k.esperado) << k.metodo;
        EXPECT_EQ(final.getResultadoParcialColaborador(k.respostas).toDecimalText(), k.esperado) << k.metodo;
    }
}

std::unique_ptr<TDataSet> faixas(const std::vector<std::vector<Variant>>& linhas)
{
    return dataSetTeste({{"id", TFieldType::ftInteger},
                         {"nome", TFieldType::ftString},
                         {"codFaixa", TFieldType::ftString},
                         {"percInicio", TFieldType::ftBCD},
                         {"percFim", TFieldType::ftBCD},
                         {"nota", TFieldType::ftBCD}},
                        linhas);
}

Variant v(const char* texto)
{
    return Variant(c(texto));
}

TEST(FuncoesMetas, percentuaisDasFaixasEDosLimites)
{
    EXPECT_EQ(percentualDaRazao(c("2"), c("3")).toDecimalText(), "66.6667");
    EXPECT_EQ(percentualDaRazao(c("150"), c("100")).toDecimalText(), "150");

    const auto f = faixas({{Variant(int64_t{1}), Variant("Não atingiu"), Variant("F1"), v("0"), v("79.99"), v("2")},
                           {Variant(int64_t{2}), Variant("Atingiu"), Variant("F1"), v("80"), v("100"), v("8")},
                           {Variant(int64_t{3}), Variant("Superou"), Variant("F1"), v("100"), v("150"), v("10")}});
    struct Caso
    {
        const char* percentual;
        const char* nota;
    };
    // A bound belongs to its band; overlapping bands give the first row's grade; a gap gives 0.
    for (const Caso& k : std::vector<Caso>{
             {"80", "8"}, {"79.99", "2"}, {"100", "8"}, {"150", "10"}, {"79.995", "0"}, {"151", "0"}, {"0", "2"}})
        EXPECT_EQ(getNotaMeta(c(k.percentual), *f).toDecimalText(), k.nota) << k.percentual;

    struct Texto
    {
        TTipoIndicador tipo;
        const char* referencia;
        const char* meta;
        const char* aferido;
        std::string esperado;
    };
    const std::vector<Texto> textos = {
        {tbTipoProgressivo, "0", "100", "85", " (85%) ATINGIU"},
        {tbTipoProgressivo, "0", "100", "40", " (40%) NÃO ATINGIU"},
        {tbTipoProgressivo, "0", "100", "150", " (150%) SUPEROU"},
        {tbTipoProgressivo, "0", "3", "2", " (66,6667%) NÃO ATINGIU"},
        {tbTipoProgressivo, "0", "0", "2", "Valor da meta inválido"},
        {tbTipoRegressivo, "50", "0", "0", " (100%) ATINGIU"},
        {tbTipoRegressivo, "50", "0", "60", "Não se enquadrou em nenhuma faixa. (-20%)."},
        {tbTipoRegressivo, "0", "0", "5", "Valor da meta inválido"},
        {tbIndefinido, "0", "100", "85", "Não se enquadrou em nenhuma faixa. (0%)."},
    };
    for (const Texto& k : textos)
        EXPECT_EQ(textoResultadoMeta(k.tipo, c(k.referencia), c(k.meta), c(k.aferido), *f), k.esperado)
            << k.esperado;
    const auto vazias = faixas({});
    EXPECT_EQ(textoResultadoMeta(tbTipoProgressivo, c("0"), c("100"), c("12.5"), *vazias),
              "Não se enquadrou em nenhuma faixa. (12,5%).");
}
} // namespace
