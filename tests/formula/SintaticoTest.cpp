/*
 * Runs short formulas through the scanner, the parser and the semantic checks and compares the
 * outcome: an accepted text with the variables it declares, a refused one with its error class,
 * message and position. The parameterized tests go through prepararTeste, which compiles without
 * evaluating, so an expected error has to arise before a statement runs. Positions count from 1.
 * The Gramatica tests look at the parser table itself, so a grammar change can break their counts
 * while the formulas still pass.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/FormulaTeste.h"
#include "Gramatica.h"

namespace
{
class Aceitas : public testing::TestWithParam<std::string>
{
};

// Accepted, and no statement lost on the way: every assignment the text holds declares its target.
TEST_P(Aceitas, parse)
{
    const std::string& texto = GetParam();
    // Declared outside the macro so that it outlives the assertion. If preparing throws,
    // ASSERT_NO_THROW returns from the test before the null pointer is used.
    std::unique_ptr<TEvaluateTeste> eval;
    ASSERT_NO_THROW(eval = prepararTeste(texto)) << texto;
    // The expectation is read from the text, so a case must write its target in lower case with
    // one space before ":=". "f(1)" holds neither "x :=" nor "y :=", so neither name may exist.
    for (const std::string nome : {"x", "y"})
        EXPECT_EQ(eval->existsVariable(nome), texto.find(nome + " :=") != std::string::npos) << texto << " / " << nome;
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, Aceitas,
    testing::Values("", "\r", "// só um comentário", "x := 1", "\rx := 1", "x := 1\r\n", "x := 1 // comentário",
                    "x := a - b + c", "x := a + b > c", "x := (a > b) E c", "x := 3 > 2 = VERDADEIRO",
                    "x := f(a > b, 1)", "x := (a - b) + c", "x := a > b E c > d OU FALSO", "x := ((a))",
                    "x := f(f(1), 'a', {29/02/2024}, obj.n)", "f(1)", "x := obj.N", "x := 2 ^ 3 ^ 2",
                    "x := VERDADEIRO\rSE x\rSENAO\rFIMSE", "SE a > b\rx := 1\rFIMSE",
                    "SE (a > b) OU (c > d)\rx := 1\rSENAO\rSE a = 1\rx := 2\rFIMSE\rFIMSE",
                    "SE f(a) = VERDADEIRO\rFIMSE", "PERCORRA itens\rx := itens.v\rFIMPERCORRA",
                    "pErCoRrA ITENS\rPERCORRA itens\rFIMPERCORRA\rFIMPERCORRA", "se a > b\rfimse",
                    "x := 1\ry := x + 1"));

struct Rejeitada
{
    std::string texto;
    // Counted from 1, at the token refused: in "x := (1 > 2) + 3" the "+" is the 14th character.
    int posicao;
};

class SintaxeRejeitada : public testing::TestWithParam<Rejeitada>
{
};

TEST_P(SintaxeRejeitada, namesTheStateAndTheTokenPosition)
{
    try
    {
        prepararTeste(GetParam().texto);
        FAIL() << "aceitou " << GetParam().texto;
    }
    catch (const ESyntaticError& e)
    {
        // Any state number passes, so the position is what ties the error to a token.
        EXPECT_TRUE(std::regex_match(e.getMessage(), std::regex("Erro estado [0-9]+"))) << e.getMessage();
        EXPECT_EQ(e.getPosition(), GetParam().posicao) << GetParam().texto;
    }
}

// "SE a > 1 OU e" fails at 13 because keywords ignore case and "e" is read as the operator E. "SE
// a > b\rx := 1" has 15 characters; preparing adds a line end as the 16th, so the missing FIMSE
// shows at 17.
INSTANTIATE_TEST_SUITE_P(
    Formulas, SintaxeRejeitada,
    testing::Values(Rejeitada{"x := (1 > 2) + 3", 14}, Rejeitada{"x := (a + b) > c", 14},
                    Rejeitada{"x := c < (a + b)", 10}, Rejeitada{"x := obj.n.c", 11}, Rejeitada{"x := f(a)(b)", 10},
                    Rejeitada{"x := -1", 6}, Rejeitada{"x := 1.", 7}, Rejeitada{"x := .5", 6},
                    Rejeitada{"SE a SENAO", 6}, Rejeitada{"SE a > 1 OU e", 13}, Rejeitada{"f()", 3},
                    Rejeitada{"SE f(a)\rFIMSE", 8}, Rejeitada{"SE obj.n\rFIMSE", 9},
                    Rejeitada{"x := 1\r// linha de comentário\ry := 2", 30}, Rejeitada{"x := 1\r  \ry := 2", 10},
                    Rejeitada{"\r \rx := 1", 3}, Rejeitada{"x := 1 y := 2", 8}, Rejeitada{"SE a > b\rx := 1", 17},
                    Rejeitada{"x := 1\rFIMSE", 8}, Rejeitada{"1 := x", 1}));

TEST(Sintatico, aStatementWithoutItsLineEndFailsAtTheEndOfInput)
{
    // prepararTeste accepts this same text because it supplies the final line end. Calling the
    // parser directly leaves it out, and the end of input lies at 7, one past the six characters.
    TLexico scanner("x := 1");
    auto eval = criarEvaluate<TEvaluateTeste>(scanner, tfNaoTipado);
    TSemantico semantico(*eval);
    try
    {
        TSintatico().parse(scanner, semantico);
        FAIL();
    }
    catch (const ESyntaticError& e)
    {
        EXPECT_TRUE(std::regex_match(e.getMessage(), std::regex("Erro estado [0-9]+"))) << e.getMessage();
        EXPECT_EQ(e.getPosition(), 7);
    }
}

struct Semantica
{
    std::string texto;
    std::string mensagem;
    int posicao;
};

class ChecagemSemantica : public testing::TestWithParam<Semantica>
{
};

TEST_P(ChecagemSemantica, failsAtTheFirstCheckInTextOrder)
{
    try
    {
        prepararTeste(GetParam().texto);
        FAIL() << "aceitou " << GetParam().texto;
    }
    catch (const ESemanticError& e)
    {
        EXPECT_EQ(e.getMessage(), GetParam().mensagem);
        EXPECT_EQ(e.getPosition(), GetParam().posicao);
    }
}

// In the last case "a" is a variable, not an object, and that check fails at 6 before the parser
// refuses the second "."; with a declared object, "x := obj.n.c" is a syntax error at 11.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ChecagemSemantica,
    testing::Values(Semantica{"x := y\ry := 1", "Variável \"y\" não declarada.", 6},
                    Semantica{"SE Z > 1\rz := 1\rFIMSE", "Variável \"Z\" não declarada.", 4},
                    Semantica{"x := {31/02/2020}", "Data inválida {31/02/2020}.", 6},
                    Semantica{"x := {1/13/2020}", "Data inválida {1/13/2020}.", 6},
                    Semantica{"x := G(1)", "Função \"G\" desconhecida.", 6},
                    Semantica{"x := z.n", "Objeto \"z\" não declarado.", 6},
                    Semantica{"PERCORRA zz\rFIMPERCORRA", "Objeto \"zz\" não declarado.", 10},
                    Semantica{"PERCORRA obj\rFIMPERCORRA", "O objeto \"obj\" não suporta laço.", 10},
                    Semantica{"x := a.b.c", "Objeto \"a\" não declarado.", 6}));

TEST(Sintatico, anAssignmentDeclaresItsTargetWhereverItStands)
{
    // The branch is not taken and evaluate is not called: parsing alone declares Novo, untyped,
    // and lookups ignore case.
    auto eval = prepararTeste("SE FALSO\rNovo := 1\rFIMSE\rresultado := novo");
    EXPECT_TRUE(eval->existsVariable("NOVO"));
    EXPECT_EQ(eval->getVariable("novo")->varType, tfNaoTipado);
}

TEST(Gramatica, isTheSlrTableWithItsTwoSettledConflicts)
{
    const TParserTable& tabela = TParserTable::instancia();
    EXPECT_EQ(tabela.numeroEstados(), 72);
    // One state where a `relacao` may close a condition or an operand, before ")", a line end, "E" and "OU".
    EXPECT_EQ(tabela.conflitosReduceReduce(), 4);
    EXPECT_GT(tabela.conflitosShiftReduce(), 0);
}

TEST(Gramatica, refusesAnyOtherConflict)
{
    // A grammar where an identifier reduces to two unrelated symbols has a conflict no rule settles.
    std::vector<TProducao> ambigua = {{23, {24}}, {23, {25}}, {24, {tkIdentificador}}, {25, {tkIdentificador}}};
    // After an identifier both 24 and 25 can be reduced, and the same tokens follow either, as
    // each is all there is of a 23. The braces matter: with parentheses the statement would
    // declare a variable named ambigua instead of building a table from it.
    EXPECT_THROW(TParserTable{ambigua}, EBaseException);
}
} // namespace
