/*
 * Checks how TLexico cuts formula text into tokens and where it reports an error. tokens() reads
 * until nextToken gives null and copies out id, lexeme and position; two tables of cases drive it,
 * one for accepted text and one for text that must throw ELexicalError. Positions start at 1 and
 * count characters, not bytes. The last test covers reading again after the position or the input
 * is set.
 */
#include <gtest/gtest.h>

#include "Lexico.h"

namespace
{
struct Lido
{
    int id;
    std::string lexeme;
    int pos;
    bool operator==(const Lido&) const = default;
};

// GoogleTest prints a failed comparison through this operator and finds it by argument-dependent
// lookup, so it has to stay in Lido's namespace.
std::ostream& operator<<(std::ostream& os, const Lido& t) { return os << "{" << t.id << ", '" << t.lexeme << "', " << t.pos << "}"; }

// A lexical error passes through to the caller, and the tokens read before it are lost.
std::vector<Lido> tokens(const std::string& texto)
{
    TLexico lexico(texto);
    std::vector<Lido> lidos;
    while (auto t = lexico.nextToken())
        lidos.push_back({t->getId(), t->getLexeme(), t->getPosition()});
    return lidos;
}

struct CasoTokens
{
    std::string texto;
    std::vector<Lido> esperado;
};

class LexicoTokens : public testing::TestWithParam<CasoTokens>
{
};

TEST_P(LexicoTokens, cutsTheTextAsTheLanguageDefines)
{
    EXPECT_EQ(tokens(GetParam().texto), GetParam().esperado) << GetParam().texto;
}

// Operators take the longest match, so <= is one token but < = and == are two. Keywords ignore
// case and must be whole words: senaox is an identifier. A dot belongs to a number only between
// digits, so 1. gives a number and a dot. Adjacent line ends join into one token, while a blank
// between them keeps them apart. In 'Ação €' x the quoted text has 8 characters, so after the
// blank x is at 10; counting bytes would give 14.
INSTANTIATE_TEST_SUITE_P(
    Casos, LexicoTokens,
    testing::Values(
        CasoTokens{"", {}}, CasoTokens{"  \t// só comentário", {}}, CasoTokens{"\r", {{12, "\r", 1}}},
        CasoTokens{"x:=1", {{7, "x", 1}, {5, ":=", 2}, {8, "1", 4}}},
        CasoTokens{"\r\n\r\n", {{12, "\r\n\r\n", 1}}}, CasoTokens{"\r \r", {{12, "\r", 1}, {12, "\r", 3}}},
        CasoTokens{"se SENAO FimSe senaox se1 E_",
                   {{16, "se", 1}, {17, "SENAO", 4}, {18, "FimSe", 10}, {7, "senaox", 16}, {7, "se1", 23}, {7, "E_", 27}}},
        CasoTokens{"e ou percorra fimpercorra verdadeiro falso",
                   {{14, "e", 1}, {15, "ou", 3}, {19, "percorra", 6}, {20, "fimpercorra", 15}, {21, "verdadeiro", 27},
                    {22, "falso", 38}}},
        CasoTokens{"a<=b", {{7, "a", 1}, {11, "<=", 2}, {7, "b", 4}}},
        CasoTokens{"a< =b", {{7, "a", 1}, {11, "<", 2}, {11, "=", 4}, {7, "b", 5}}},
        CasoTokens{"<> => ==", {{11, "<>", 1}, {11, "=", 4}, {11, ">", 5}, {11, "=", 7}, {11, "=", 8}}},
        CasoTokens{"1.5 1. .5", {{8, "1.5", 1}, {8, "1", 5}, {6, ".", 6}, {6, ".", 8}, {8, "5", 9}}},
        CasoTokens{"a*b+c-d^g/f", {{7, "a", 1},  {9, "*", 2}, {7, "b", 3}, {9, "+", 4}, {7, "c", 5}, {9, "-", 6},
                                   {7, "d", 7},  {9, "^", 8}, {7, "g", 9}, {9, "/", 10}, {7, "f", 11}}},
        CasoTokens{"a // resto\rb", {{7, "a", 1}, {12, "\r", 11}, {7, "b", 12}}},
        CasoTokens{"{1/2/2020}{01/02/2020}", {{10, "{1/2/2020}", 1}, {10, "{01/02/2020}", 11}}},
        CasoTokens{"'' \"it's\" 'São Paulo'", {{13, "''", 1}, {13, "\"it's\"", 4}, {13, "'São Paulo'", 11}}},
        CasoTokens{"'Ação €' x", {{13, "'Ação €'", 1}, {7, "x", 10}}},
        CasoTokens{"f(a, b.c)", {{7, "f", 1}, {2, "(", 2}, {7, "a", 3}, {4, ",", 4}, {7, "b", 6}, {6, ".", 7},
                                 {7, "c", 8}, {3, ")", 9}}}));

struct CasoErro
{
    std::string texto;
    std::string mensagem;
    int posicao;
};

class LexicoErros : public testing::TestWithParam<CasoErro>
{
};

// The position is where the broken token starts, not where reading stopped: in x := 'abc the error
// is at the quote, 6.
TEST_P(LexicoErros, failsWithTheStateMessageAtTheTokenStart)
{
    const auto& caso = GetParam();
    try
    {
        tokens(caso.texto);
        FAIL() << "aceitou " << caso.texto;
    }
    catch (const ELexicalError& e)
    {
        EXPECT_EQ(e.getMessage(), caso.mensagem) << caso.texto;
        EXPECT_EQ(e.getPosition(), caso.posicao) << caso.texto;
    }
}

// A quote or brace with nothing after it is an unexpected character, while one that has begun a
// string or date reports that kind. Comments are checked too: the control character in x // a is
// found at 7. The euro sign is refused on its own though a quoted string accepts it.
INSTANTIATE_TEST_SUITE_P(
    Casos, LexicoErros,
    testing::Values(CasoErro{"x := 'abc\r", "Erro identificando string", 6},
                    CasoErro{"x := \"abc\r", "Erro identificando string", 6},
                    CasoErro{"'abc", "Erro identificando string", 1}, CasoErro{"a '", "Caractere não esperado", 3},
                    CasoErro{"x : = 1\r", "Erro identificando \":=\"", 3},
                    CasoErro{"{2020-01-02}\r", "Erro identificando date", 1},
                    CasoErro{"{1/2/20}\r", "Erro identificando date", 1},
                    CasoErro{"{1/2/2020\r", "Erro identificando date", 1}, CasoErro{"{", "Caractere não esperado", 1},
                    CasoErro{"a ! b", "Caractere não esperado", 3}, CasoErro{"&", "Caractere não esperado", 1},
                    CasoErro{";", "Caractere não esperado", 1}, CasoErro{"[", "Caractere não esperado", 1},
                    CasoErro{"#", "Caractere não esperado", 1}, CasoErro{"%", "Caractere não esperado", 1},
                    CasoErro{"?", "Caractere não esperado", 1}, CasoErro{"}", "Caractere não esperado", 1},
                    CasoErro{"_a", "Caractere não esperado", 1}, CasoErro{"ação", "Caractere não esperado", 2},
                    CasoErro{"x\xC2\xA0y", "Caractere não esperado", 2},
                    CasoErro{"'a\xC2\xA0'", "Erro identificando string", 1},
                    CasoErro{"x // a\x7F b", "Caractere não esperado", 7},
                    CasoErro{"x // \xC2\x90", "Caractere não esperado", 6},
                    CasoErro{"'quebrado \xC3'", "Erro identificando string", 1},
                    // Bytes that are no UTF-8 never pass for the Latin-1 letters of their codes.
                    CasoErro{"'solto \xA9'", "Erro identificando string", 1},
                    CasoErro{"'longo \xC0\xA9'", "Erro identificando string", 1},
                    CasoErro{"'metade \xED\xA0\x80'", "Erro identificando string", 1},
                    CasoErro{"€", "Caractere não esperado", 1}));

TEST(Lexico, rescansFromAnyPositionAndStopsAtTheEnd)
{
    TLexico lexico("a b");
    ASSERT_EQ(lexico.nextToken()->getLexeme(), "a");
    ASSERT_EQ(lexico.nextToken()->getLexeme(), "b");
    EXPECT_EQ(lexico.nextToken(), nullptr);
    lexico.setPosition(1);
    EXPECT_EQ(lexico.nextToken()->getLexeme(), "a");
    // New input also starts reading from its beginning: the old position, already past a, would
    // lie beyond the single character of c.
    lexico.setInput("c");
    EXPECT_EQ(lexico.nextToken()->getLexeme(), "c");
}
} // namespace
