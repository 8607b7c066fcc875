/*
 * Checks what formulas evaluate to, from single operators up to loops over bound rows. Three
 * parameterised tests take tables of cases: one compares results, and two expect an exception with
 * an exact message. Many of the others keep one evaluator and run it again after changing a
 * variable, a row or the mode, to see what carries over. prepararTeste compiles a formula and
 * evaluate() runs it, so a test can tell an error of one stage from an error of the other. Results
 * are mostly compared through descrever.
 */
#include <gtest/gtest.h>

#include "Formatacao.h"
#include "support/FormulaTeste.h"

namespace
{
// Joins the number of the kind and the text, so two values match only when both agree. An integer
// 5 must not pass for a Currency of 5, which a comparison of the text alone could let through.
std::string descrever(const Variant& v) { return std::to_string(static_cast<int>(v.tipo())) + ":" + v.asString(); }

struct Valor
{
    // Only the right-hand side: the test puts "resultado := " in front of it.
    std::string expressao;
    // Its kind counts as much as its value: int64_t{0}, Currency(0) and 0.0 are three different
    // expectations.
    Variant esperado;
};

class Expressoes : public testing::TestWithParam<Valor>
{
};

// With a = 10, b = 3, c = 2, d = 4: the operators' own nesting, and each function's stated results.
TEST_P(Expressoes, evaluateToTheirStatedValues)
{
    Variant v = avaliarTeste("resultado := " + GetParam().expressao);
    EXPECT_EQ(descrever(v), descrever(GetParam().esperado)) << GetParam().expressao;
}

// Plus binds tighter than minus, and minus groups to the right: a - b + c is 10 - (3 + 2) = 5, and
// a - b - c is 10 - (3 - 2) = 9. Powers group to the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. Comparisons
// bind tighter than plus, and true counts as -1 in a sum: a + b > c is 10 + (3 > 2) = 9. A failed
// division or power gives the integer 0 and the sum goes on, so 'a' ^ 2 + 3 is 3.
INSTANTIATE_TEST_SUITE_P(
    OrdemDosOperadores, Expressoes,
    testing::Values(Valor{"a - b + c", Currency(5)}, Valor{"a - b - c", Currency(9)}, Valor{"a * b + c", Currency(32)},
                    Valor{"a + b * c", Currency(16)}, Valor{"a * b - c * d", Currency(22)},
                    Valor{"a / b * c", 20.0 / 3.0}, Valor{"2 ^ 3 ^ 2", 64.0}, Valor{"a - b * c + d", Currency(0)},
                    Valor{"(a - b) + c", Currency(9)}, Valor{"a > b E c > d", false},
                    Valor{"a > b OU c > d E d > c", true}, Valor{"a + b > c", Currency(9)},
                    Valor{"a > b + c", Currency(1)}, Valor{"10 / 0", int64_t{0}}, Valor{"10 / (b - 3)", int64_t{0}},
                    Valor{"0 ^ (0 - 1)", int64_t{0}},
                    Valor{"'a' ^ 2 + 3", Currency(3)}, Valor{"1.5 * 2", Currency::fromRaw(30000)},
                    Valor{"0.123456", Currency::fromRaw(1235)}, Valor{"'a' + 'b'", std::string("ab")},
                    Valor{"3 > 2 = VERDADEIRO", true}, Valor{"'abc' < 'abd'", true}, Valor{"a <> b", true},
                    Valor{"a >= 10", true}, Valor{"a <= 9", false}, Valor{"{01/03/2024} > {29/02/2024}", true},
                    Valor{"f(a > b, 1)", true}, Valor{"(a > b) E c > 1", true}));

// media rounds to two decimals: 5 / 3 gives 1.67, raw 16700. arredondar rounds halves away from
// zero, while inteiro cuts towards zero, so -2.7 gives -2. Adding months or years stops at the end
// of a shorter month: 31/01/2024 plus one month is 29/02/2024. mesesEntre does not count calendar
// months: 01/01 to 01/03/2024 is 60 days and gives 1, and to 01/04 is 91 days and gives 2.
// diasemana runs from 1 on Monday to 7 on Sunday, and tamanho counts characters, not bytes.
INSTANTIATE_TEST_SUITE_P(
    Biblioteca, Expressoes,
    testing::Values(
        Valor{"maximo(1, 3, 2, 3)", Currency(3)}, Valor{"minimo(3, 1, 2)", Currency(1)},
        Valor{"media(1, 2, 2)", Currency::fromRaw(16700)}, Valor{"media(0 - 1, 0 - 2, 0 - 2)", Currency::fromRaw(-16700)},
        Valor{"modulo(7, 3)", int64_t{1}}, Valor{"inteiro(0 - 2.7)", int64_t{-2}}, Valor{"inteiro(2.7)", int64_t{2}},
        Valor{"arredondar(2.345)", Currency::fromRaw(23500)}, Valor{"arredondar(0 - 2.345)", Currency::fromRaw(-23500)},
        Valor{"ultimoDiaMes(2, 2024)", EncodeDate(2024, 2, 29)}, Valor{"dia({15/03/2024})", int64_t{15}},
        Valor{"mes({15/03/2024})", int64_t{3}}, Valor{"ano({15/03/2024})", int64_t{2024}},
        Valor{"somadia({31/01/2024}, 1)", EncodeDate(2024, 2, 1)},
        Valor{"somames({31/01/2024}, 1)", EncodeDate(2024, 2, 29)},
        Valor{"somaano({29/02/2024}, 1)", EncodeDate(2025, 2, 28)}, Valor{"diasemana({01/01/2024})", int64_t{1}},
        Valor{"diasemana({07/01/2024})", int64_t{7}}, Valor{"dataVazia(0)", true},
        Valor{"dataVazia({01/01/2024})", false}, Valor{"formatardata({05/03/2024}, 'dd/mm/yyyy')", "05/03/2024"},
        Valor{"idadedatabase({29/02/2000}, {28/02/2024})", int64_t{23}},
        Valor{"idadedatabase({29/02/2000}, {01/03/2024})", int64_t{24}},
        Valor{"idadedatabase({01/03/2024}, {29/02/2000})", int64_t{24}},
        Valor{"dataParaTexto({05/03/2024})", "05/03/2024"}, Valor{"dataHoraParaTexto({05/03/2024})", "05/03/2024"},
        Valor{"dataHoraParaTexto({05/03/2024}, 'yyyy')", "2024"},
        Valor{"textoParaData('05/03/2024')", EncodeDate(2024, 3, 5)},
        Valor{"textoParaHora('14:05')", EncodeTime(14, 5, 0)}, Valor{"numeroParaTexto(1.5)", "1,5"},
        Valor{"textoParanumero('1,5')", 1.5}, Valor{"textoParanumero('abc')", 0.0}, Valor{"nomeMes(3)", "Marco"},
        Valor{"nomeMes(13)", ""}, Valor{"subTexto('abcdef', 2, 3)", "bcd"}, Valor{"subTexto('abcdef', 4)", "def"},
        Valor{"tamanho('ação')", int64_t{4}}, Valor{"contido('', 'abc')", false},
        Valor{"contido('b', 'abc')", true}, Valor{"contido('B', 'abc')", false},
        Valor{"diasEntre({01/03/2024}, {01/01/2024})", int64_t{60}},
        Valor{"mesesEntre({01/01/2024}, {01/03/2024})", int64_t{1}},
        Valor{"mesesEntre({01/01/2024}, {01/04/2024})", int64_t{2}}, Valor{"caractere(65, 66)", "AB"},
        Valor{"caractere(227)", "ã"}, Valor{"semEspaco('  a b  ')", "a b"},
        Valor{"substituir('a-b-C', '-', '+')", "a+b+C"}, Valor{"substituir('abc', 'B', 'x')", "abc"},
        Valor{"alerta('a', 1)", ""}, Valor{"retiraSimbolos('R$ 1.234,56')", "R 123456"}));

// A divisor or an exponent that fails is 0 however deep inside it the failure happened: the whole operand is
// passed over and the statement goes on after it.
INSTANTIATE_TEST_SUITE_P(
    DivisorOuExpoenteQueFalha, Expressoes,
    testing::Values(Valor{"a / f(textoParaData('x'), 2) + 5", Currency(5)},
                    Valor{"a ^ f(textoParaData('x'), 2) + 5", Currency(5)},
                    Valor{"a / (b + textoParaData('x')) + 5", Currency(5)},
                    Valor{"a / f(2, a / f(textoParaData('x')) + 1) + 5", 10.0},
                    Valor{"a / inteiro(10 ^ 30) + 5", Currency(5)},
                    Valor{"a / (922337203685477.5807 + 1) + 5", Currency(5)}));

// The extremes of each range are values, not errors.
INSTANTIATE_TEST_SUITE_P(
    NosLimites, Expressoes,
    testing::Values(Valor{"(0 - 922337203685477.5807) - 0.0001", Currency::fromRaw(INT64_MIN)},
                    Valor{"inteiro(0 - 2 ^ 63)", int64_t{INT64_MIN}},
                    Valor{"modulo(inteiro(0 - 2 ^ 63), 0 - 1)", int64_t{0}},
                    Valor{"arredondar(922337203685477.5807)", Currency::fromRaw(9223372036854775800)},
                    Valor{"media(922337203685477.5807, 922337203685477.5807)",
                          Currency::fromRaw(9223372036854775800)},
                    Valor{"somadia({31/12/9999}, 0 - 3652058)", EncodeDate(1, 1, 1)},
                    Valor{"dataParaTexto({31/12/9999})", "31/12/9999"},
                    Valor{"inteiro(10 ^ 18) > 922337203685477.5807", true},
                    Valor{"inteiro(0 - 2 ^ 63) < f(0 - 922337203685477.5807)", true}));

struct Estouro
{
    std::string expressao;
    // The whole text of what(), compared exactly, with the function's name where the message has
    // one.
    std::string mensagem;
};

class Estouros : public testing::TestWithParam<Estouro>
{
};

// Nothing wraps around: a result beyond its type's range, or an argument a function cannot take, is an error.
TEST_P(Estouros, raiseInsteadOfWrapping)
{
    // Stays outside the try, so a formula that does not compile fails the test instead of passing
    // for the expected error.
    auto eval = prepararTeste("resultado := " + GetParam().expressao);
    try
    {
        Variant v = eval->evaluate();
        // FAIL() records the failure and returns, so the handler below does not see it.
        FAIL() << GetParam().expressao << " deu " << v.asString();
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), GetParam().mensagem.c_str()) << GetParam().expressao;
    }
}

// The kind of the operands decides which limit applies. A Currency is a 64-bit count of
// ten-thousandths, so 922337203685477.5807 is its top. inteiro(10 ^ 18) * inteiro(10) is 10^19,
// past the integer top of about 9.22 * 10^18, while the same product with the literal 10 is
// monetary and gives the other message. 10^300 squared is 10^600, past the largest double of about
// 1.8 * 10^308.
INSTANTIATE_TEST_SUITE_P(
    Operadores, Estouros,
    testing::Values(Estouro{"922337203685477.5807 + 1", "Valor monetário fora do limite"},
                    Estouro{"(0 - 922337203685477.5807) - 1", "Valor monetário fora do limite"},
                    Estouro{"inteiro(10 ^ 18) * inteiro(10)", "Valor fora do limite"},
                    Estouro{"inteiro(0 - 2 ^ 63) - inteiro(1)", "Valor fora do limite"},
                    Estouro{"inteiro(10 ^ 18) * 10", "Valor monetário fora do limite"},
                    Estouro{"(10 ^ 300) * (10 ^ 300)", "Valor fora do limite"},
                    Estouro{"{01/01/2024} + inteiro(10 ^ 15)", "Data fora do limite"}));

// 4294967298 is 2^32 + 2: cut to 32 bits it would become 2 and pass for February, so the range
// must be checked before any narrowing. 3000000000 is likewise above the 32-bit top of 2147483647.
// 200000000 years fit in 32 bits but not in a date, and 3000000 days from 2024 end after the year
// 10000.
INSTANTIATE_TEST_SUITE_P(
    Funcoes, Estouros,
    testing::Values(
        Estouro{"inteiro(10 ^ 30)", "Valor fora do limite na função \"inteiro\""},
        Estouro{"modulo(10 ^ 30, 7)", "Valor fora do limite na função \"modulo\""},
        Estouro{"subTexto('abc', 10 ^ 30, 1)", "Valor fora do limite na função \"subtexto\""},
        Estouro{"subTexto('abc', 1, 3000000000)", "Valor fora do limite na função \"subtexto\""},
        Estouro{"somaano({01/01/2024}, 10 ^ 30)", "Valor fora do limite na função \"somaano\""},
        Estouro{"somaano({01/01/2024}, 200000000)", "Valor fora do limite na função \"somaano\""},
        Estouro{"somames({01/01/2024}, 3000000000)", "Valor fora do limite na função \"somames\""},
        Estouro{"somadia({01/01/2024}, 3000000)", "Data fora do limite na função \"somadia\""},
        Estouro{"mesesEntre({01/01/2024}, 10 ^ 30)", "Data fora do limite na função \"mesesentre\""},
        Estouro{"ano(0 - 10 ^ 30)", "Data fora do limite na função \"ano\""},
        Estouro{"dataParaTexto(10 ^ 30)", "Data fora do limite na função \"dataparatexto\""},
        Estouro{"nomeMes(10 ^ 30)", "Valor fora do limite na função \"nomemes\""},
        Estouro{"ultimoDiaMes(4294967298, 2024)", "Parâmetros errados passado para a função \"ultimoDiaMes\""},
        Estouro{"caractere(10 ^ 30)", "Parâmetros errados passado para a função \"caractere\""}));

struct Erro
{
    // A complete program, unlike the expressions above; \r separates its lines.
    std::string formula;
    std::string mensagem;
    // The kind declared for the result, needed only where the case is about a value that does not
    // fit it.
    std::uint16_t tipo = tfNaoTipado;
};

class ErrosDeExecucao : public testing::TestWithParam<Erro>
{
};

// Catches ESemanticError alone, so an error of an unrelated class fails the test even with the
// right message.
TEST_P(ErrosDeExecucao, raiseTheirMessages)
{
    auto eval = prepararTeste(GetParam().formula, GetParam().tipo);
    try
    {
        eval->evaluate();
        FAIL() << GetParam().formula;
    }
    catch (const ESemanticError& e)
    {
        EXPECT_EQ(e.getMessage(), GetParam().mensagem);
    }
}

// A variable takes its kind from its first assignment, so x := 'a' after x := 1 is refused. SE
// does not turn the number 1 into true. The messages may spell a function in their own way:
// subTexto is reported as "subString".
INSTANTIATE_TEST_SUITE_P(
    Mensagens, ErrosDeExecucao,
    testing::Values(Erro{"resultado := 1", "Tipo de dado inválido", tfLogico},
                    Erro{"resultado := 'a'", "Tipo de dado inválido", tfDecimal},
                    Erro{"resultado := 1", "Tipo de dado inválido", tfData},
                    Erro{"x := 1\rx := 'a'", "Tipo de dado inválido"}, Erro{"x := 1\rSE x\rFIMSE", "Tipo de dado incorreto"},
                    Erro{"resultado := ultimoDiaMes(13, 2024)", "Parâmetros errados passado para a função \"ultimoDiaMes\""},
                    Erro{"resultado := ultimoDiaMes(2)", "Parâmetros errados passado para a função \"ultimoDiaMes\""},
                    Erro{"resultado := formatardata({01/01/2024}, 'dd', 1)",
                         "Número de parâmetros inválido passado para função \"formatarData\""},
                    Erro{"resultado := subTexto('a')",
                         "Número de parâmetros inválido passado para função \"subString\""},
                    Erro{"resultado := caractere(0 - 1)", "Parâmetros errados passado para a função \"caractere\""},
                    Erro{"resultado := somadia({01/01/2024})",
                         "Número incorreto de parâmetros para a função \"somadia\""},
                    Erro{"resultado := obj.inexistente", "Propriedade inválida para o objeto \"obj.inexistente\""}));

TEST(Evaluate, typedResultsAndTheirFirstAssignment)
{
    // A program that does not assign resultado still returns a value, the integer 0.
    EXPECT_EQ(descrever(avaliarTeste("x := 1")), descrever(int64_t{0}));
    EXPECT_EQ(descrever(avaliarTeste("resultado := 1 > 0", tfLogico)), descrever(true));
    // An integer result takes the product as it is: the value stays a Currency.
    EXPECT_EQ(descrever(avaliarTeste("resultado := 2 * 3", tfInteiro)), descrever(Currency(6)));
    auto eval = prepararTeste("x := 1\rresultado := x");
    eval->evaluate();
    EXPECT_EQ(eval->getVariable("x")->varType, tfDecimal);
}

TEST(Evaluate, numberLiteralsUpToTheTopOfTheDecimalRange)
{
    // A double has 53 bits of precision and cannot hold this value, so the literal has to arrive
    // exact to its last digit.
    EXPECT_EQ(avaliarTeste("resultado := 922337203685477.5807").asCurrency().raw(), INT64_MAX);
    // The error comes while preparing, before anything is evaluated.
    EXPECT_THROW(prepararTeste("resultado := 922337203685479"), EConvertError);
    // A Currency keeps four decimals, so this would round up to 922337203685478, above the top.
    EXPECT_THROW(prepararTeste("resultado := 922337203685477.99999"), EConvertError);
}

TEST(Evaluate, runsOnlyTheTakenBranch)
{
    // With a = 10 the result is 1. With a = 1 it is 2 + 10 = 12, which also shows that the inner
    // FIMSE closes only the inner SE and the rest of the SENAO still runs.
    const std::string formula = "SE a > b\r"
                                "  resultado := 1\r"
                                "SENAO\r"
                                "  SE VERDADEIRO\r"
                                "    resultado := 2\r"
                                "  FIMSE\r"
                                "  resultado := resultado + 10\r"
                                "FIMSE\r"
                                "x := resultado";
    auto eval = prepararTeste(formula);
    EXPECT_EQ(descrever(eval->evaluate()), descrever(Currency(1)));
    eval->setVariableValue("a", Currency(1));
    EXPECT_EQ(descrever(eval->evaluate()), descrever(Currency(12)));
}

TEST(Evaluate, nothingOfOneEvaluationLeaksIntoTheNext)
{
    // x is assigned only when a > b, but y copies it in each run, so a value left over from the
    // run before would show up in y.
    auto eval = prepararTeste("SE a > b\rx := 5\rresultado := 7\rFIMSE\ry := x");
    EXPECT_EQ(descrever(eval->evaluate()), descrever(Currency(7)));
    EXPECT_EQ(descrever(eval->getVariable("y")->value), descrever(Currency(5)));
    eval->setVariableValue("a", Currency(1));
    // Nothing assigned resultado or x in this run, so they read as the integer 0, not as 7 and 5.
    EXPECT_EQ(descrever(eval->evaluate()), descrever(int64_t{0}));
    EXPECT_EQ(descrever(eval->getVariable("y")->value), descrever(int64_t{0}));
    // A variable that took a kind in one evaluation may take another in the next.
    auto tipos = prepararTeste("SE a > b\rx := 1\rSENAO\rx := 'texto'\rFIMSE");
    tipos->evaluate();
    EXPECT_EQ(descrever(tipos->getVariable("x")->value), descrever(Currency(1)));
    tipos->setVariableValue("a", Currency(1));
    EXPECT_NO_THROW(tipos->evaluate());
    EXPECT_EQ(descrever(tipos->getVariable("x")->value), descrever(std::string("texto")));
    // The program's own variables keep what the caller set.
    EXPECT_EQ(descrever(tipos->getVariable("a")->value), descrever(Currency(1)));
}

TEST(Evaluate, alertsGoToTheCallerNotToAPerson)
{
    auto eval = prepararTeste("alerta('Atenção', 2)");
    eval->evaluate();
    ASSERT_EQ(eval->getAlertas().size(), 1u);
    // Each argument becomes text followed by \r, and together they make a single alert.
    EXPECT_EQ(eval->getAlertas()[0], "Atenção\r2\r");
    // The list must not grow from one run to the next.
    eval->evaluate();
    EXPECT_EQ(eval->getAlertas().size(), 1u);
}

TEST(Evaluate, ageCountsWholeYearsToToday)
{
    // A birthday on 1 January has come on whatever day the test runs, so a birth 30 years back is
    // always an age of 30.
    TDataDecodificada hoje = DecodeDate(Date());
    std::string nascimento = "{01/01/" + std::to_string(hoje.ano - 30) + "}";
    EXPECT_EQ(descrever(avaliarTeste("resultado := idade(" + nascimento + ")")), descrever(int64_t{30}));
    std::string futuro = "{01/01/" + std::to_string(hoje.ano + 1) + "}";
    // Compares only the kind and the colon; the age given for a birth next year is left open.
    EXPECT_EQ(descrever(avaliarTeste("resultado := idade(" + futuro + ")")).substr(0, 2), "3:");
    EXPECT_EQ(descrever(avaliarTeste("resultado := dataatual")), descrever(Date()));
}

// Two linked tables. gtest builds a new fixture for each test, so cursor moves in one do not reach
// another.
class Objetos : public testing::Test
{
  protected:
    // Row 1 has a null date and row 2 a null number, so both kinds of null get read.
    TDadosMemoria pessoas{{{{"id", int64_t{1}}, {"n", Currency(5)}, {"t", "um"}, {"dt", Variant::Null()}},
                           {{"id", int64_t{2}}, {"n", Variant::Null()}, {"t", "dois"}, {"dt", EncodeDate(2024, 1, 2)}}}};
    // One row for person 1, two for person 2, and one for an id that no person has, whose 40 must
    // not turn up in a sum.
    TDadosMemoria itens{{{{"idobj", int64_t{1}}, {"v", Currency(1)}},
                         {{"idobj", int64_t{2}}, {"v", Currency(10)}},
                         {{"idobj", int64_t{2}}, {"v", Currency(20)}},
                         {{"idobj", int64_t{3}}, {"v", Currency(40)}}}};

    // Hands over the addresses of the fixture's tables, so moving a cursor later changes what the
    // formula reads, and the tables must outlive the evaluator.
    void ligar(TEvaluate& eval)
    {
        eval.getObjectSupport("obj").query = &pessoas;
        TObjectSupport& i = eval.getObjectSupport("itens");
        i.query = &itens;
        i.keyField = "idobj";
        // Links itens.idobj to the id of the current obj row. The pointer leads into the same
        // evaluator, so each evaluator needs its own call.
        i.foreignObject = &eval.getObjectSupport("obj");
        i.foreignField = "id";
    }
};

TEST_F(Objetos, fieldsReadTheCurrentRowAndNullsReadAsTheColumnsEmptyValue)
{
    auto eval = prepararTeste("resultado := obj.T + ':' + dataParaTexto(obj.DT) + ':' + numeroParaTexto(obj.n)");
    // Nothing is bound yet: the text is empty, the number is 0 and the date is day zero,
    // 30/12/1899.
    EXPECT_EQ(eval->evaluate().asString(), ":30/12/1899:0");
    ligar(*eval);
    EXPECT_EQ(eval->evaluate().asString(), "um:30/12/1899:5");
    pessoas.localizar("id", int64_t{2});
    EXPECT_EQ(eval->evaluate().asString(), "dois:02/01/2024:0");
}

TEST_F(Objetos, percorraWalksTheRowsOfTheCurrentParent)
{
    auto eval = prepararTeste("total := 0\rPERCORRA itens\rtotal := total + itens.v\rFIMPERCORRA\rresultado := total");
    EXPECT_EQ(descrever(eval->evaluate()), descrever(Currency(0))); // not bound: the body never runs
    ligar(*eval);
    pessoas.localizar("id", int64_t{2});
    // The body sees only rows whose idobj matches the current person: 10 + 20 for id 2, and 1 for
    // id 1.
    EXPECT_EQ(descrever(eval->evaluate()), descrever(Currency(30)));
    pessoas.localizar("id", int64_t{1});
    EXPECT_EQ(descrever(eval->evaluate()), descrever(Currency(1)));
    pessoas.proximo();
    pessoas.proximo(); // past the last person: no rows of their own
    // Without a current person there is no id to match, and the loop fails instead of adding up
    // nothing or everything.
    EXPECT_THROW(eval->evaluate(), EBaseException);
}

TEST_F(Objetos, aDivisorWhoseRowCannotBeReadIsZero)
{
    auto divisao = prepararTeste("resultado := a / obj.n");
    auto seguida = prepararTeste("resultado := a / obj.n + 1");
    // The bare read proves that the row really cannot be read, so the zeros above come from the
    // divisor rule.
    auto sozinho = prepararTeste("resultado := obj.n");
    ligar(*divisao);
    ligar(*seguida);
    ligar(*sozinho);
    pessoas.proximo();
    pessoas.proximo(); // past the last person: the row cannot be read
    EXPECT_EQ(descrever(divisao->evaluate()), descrever(int64_t{0}));
    EXPECT_EQ(descrever(seguida->evaluate()), descrever(Currency(1)));
    EXPECT_THROW(sozinho->evaluate(), EBaseException); // outside a divisor the failure stands
}

TEST(ModoDeChecagem, checksArgumentsAndRunsBothBranches)
{
    auto eval = prepararTeste("SE a > b\rx := dia({01/01/2024})\rSENAO\ry := 1\rFIMSE");
    // In this mode both branches run: a > b is true, yet y in the SENAO is assigned too. Functions
    // get their arguments checked but give no real result: dia({01/01/2024}) would be 1, and x is
    // 0.
    eval->setDebug(true);
    eval->evaluate();
    EXPECT_EQ(descrever(eval->getVariable("x")->value), descrever(int64_t{0}));
    EXPECT_EQ(descrever(eval->getVariable("y")->value), descrever(Currency(1)));

    auto contagem = prepararTeste("x := somadia({01/01/2024})");
    contagem->setDebug(true);
    // The inner handler checks the message and rethrows, because EXPECT_THROW needs the exception
    // to leave the block.
    EXPECT_THROW(
        {
            try
            {
                contagem->evaluate();
            }
            catch (const ESemanticError& e)
            {
                EXPECT_EQ(e.getMessage(), "Número incorreto de parâmetros para a função \"somadia\"");
                throw;
            }
        },
        ESemanticError);
    // The count is right here and only the kind of the argument is wrong.
    auto tipo = prepararTeste("x := dia('a')");
    tipo->setDebug(true);
    try
    {
        tipo->evaluate();
        FAIL();
    }
    catch (const ESemanticError& e)
    {
        EXPECT_EQ(e.getMessage(), "Tipo incorreto de parâmetros para a função \"dia\"");
    }
}

TEST(Evaluate, registries)
{
    auto eval = prepararTeste("");
    EXPECT_TRUE(eval->existsFunction("UltimoDiaMes"));
    EXPECT_TRUE(eval->existsObject("OBJ"));
    EXPECT_FALSE(eval->supportRelation("obj"));
    EXPECT_TRUE(eval->supportRelation("Itens"));
    // An unknown name is answered with false, not with an error.
    EXPECT_FALSE(eval->supportRelation("nenhum"));
    // Variables are looked up by exact case, unlike the functions and objects above.
    EXPECT_EQ(eval->getVariable("A"), nullptr);
    try
    {
        // Collides with the existing obj because case is ignored; the message shows the lower-case
        // name.
        eval->addObject("Obj");
        FAIL();
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), "Item 'obj' existente na lista");
    }
    try
    {
        eval->getObjectSupport("z");
        FAIL();
    }
    catch (const ESemanticError& e)
    {
        EXPECT_EQ(e.getMessage(), "Objeto \"z\" não declarado.");
        // The lookup came from C++, not from a place in a formula, so there is no position to
        // report.
        EXPECT_EQ(e.getPosition(), -1);
    }
}
} // namespace
