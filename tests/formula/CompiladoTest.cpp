#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <random>
#include <sstream>
#include <typeinfo>

#include "FormulaValores.h"
#include "support/FormulaTeste.h"

// The compiled program must do what the walk over the tokens does: the same value of the same type, the same error
// with the same message and position, the same variables afterwards, evaluation after evaluation. Each formula
// runs in two evaluators over the same rows, one compiled and one walking.
namespace
{
class TEvaluateComparado : public TEvaluateTeste
{
public:
    using TEvaluateTeste::TEvaluateTeste;

protected:
    void loadDefs() override
    {
        TEvaluateTeste::loadDefs();
        addVariable("t", tfTexto, std::string("texto"));
        addVariable("n", tfInteiro, int64_t{7});
        addVariable("nulo", tfDecimal, Variant::Null());
        // Declared numbers for the typed steps: a real, a flag, integers near their limit, a zero divisor, a real
        // whose square is none, and an integer the caller set to money (its reads are not what it declares).
        addVariable("r", tfReal, 2.5);
        addVariable("l", tfLogico, true);
        addVariable("g", tfInteiro, int64_t{5'000'000'000'000'000'000});
        addVariable("z", tfDecimal, Currency(0));
        addVariable("grande", tfReal, 1e300);
        addVariable("m", tfInteiro, Currency(3));
        addFunction("falha", tfDecimal, -1, {}, [](const TParamList& p) -> Variant {
            if (p.at(0).asBool())
                throw ERangeError("Valor fora do limite");
            return p.at(0);
        });
    }
};

struct TLado
{
    std::unique_ptr<TEvaluateComparado> eval;
    TDadosMemoria pessoas{{{{"id", int64_t{1}}, {"n", Currency(5)}, {"t", "um"}, {"dt", Variant::Null()}},
                           {{"id", int64_t{2}}, {"n", Variant::Null()}, {"t", "dois"}, {"dt", EncodeDate(2024, 1, 2)}}}};
    TDadosMemoria itens{{{{"idobj", int64_t{1}}, {"v", Currency(1)}},
                         {{"idobj", int64_t{2}}, {"v", Currency(10)}},
                         {{"idobj", int64_t{2}}, {"v", Currency(20)}}}};

    TLado(const std::string& texto, bool compilar, bool analisar)
    {
        TLexico scanner(texto + "\r");
        eval = criarEvaluate<TEvaluateComparado>(scanner, tfNaoTipado);
        if (analisar)
        {
            TSemantico semantico(*eval);
            TSintatico().parse(scanner, semantico);
        }
        eval->setCompilar(compilar);
        eval->getObjectSupport("obj").query = &pessoas;
        TObjectSupport& i = eval->getObjectSupport("itens");
        i.query = &itens;
        i.keyField = "idobj";
        i.foreignObject = &eval->getObjectSupport("obj");
        i.foreignField = "id";
    }
};

std::string descrever(const Variant& v) { return std::to_string(static_cast<int>(v.tipo())) + ":" + v.asString(); }

// What one evaluation left: its value or its error, and the variables a formula may read or write.
std::string desfecho(TEvaluate& eval)
{
    std::string r;
    try
    {
        r = "valor " + descrever(eval.evaluate());
    }
    catch (const EAnalysisError& e)
    {
        r = std::string(typeid(e).name()) + " " + e.getMessage() + " @" + std::to_string(e.getPosition());
    }
    catch (const EBaseException& e)
    {
        r = std::string(typeid(e).name()) + " " + e.what();
    }
    for (const char* nome : {"resultado", "a", "b", "t", "n", "x", "y", "total"})
        if (PVariable v = eval.getVariable(nome))
            r += std::string(" ") + nome + "=" + std::to_string(v->varType) + "/" + descrever(v->value);
    for (const auto& alerta : eval.getAlertas())
        r += " alerta " + alerta;
    return r;
}

// Compares both ways over three evaluations, the rows moving between them; returns whether it compiled.
bool compararCom(const std::string& texto, bool analisar)
{
    std::unique_ptr<TLado> compilado, andando;
    try
    {
        compilado = std::make_unique<TLado>(texto, true, analisar);
        andando = std::make_unique<TLado>(texto, false, analisar);
    }
    catch (const EBaseException&)
    {
        return false; // refused before any evaluation: nothing to compare
    }
    // A list the parser refuses may keep the walk from ever ending: only one that compiles is walked.
    if (!compilado->eval->compilado() && !analisar)
        return false;
    for (int vez = 0; vez < 3; ++vez)
    {
        EXPECT_EQ(desfecho(*compilado->eval), desfecho(*andando->eval)) << texto << " (avaliação " << vez << ")";
        compilado->pessoas.proximo();
        andando->pessoas.proximo();
    }
    return compilado->eval->compilado();
}

bool comparar(const std::string& texto) { return compararCom(texto, true); }

TEST(FormulaCompilada, doesWhatTheWalkDoesOnTheLanguage)
{
    const std::vector<std::string> formulas = {
        "resultado := a - b + c",
        "resultado := a * b - c * d + a / b * c - 2 ^ 3 ^ 2",
        "resultado := a > b E c > d OU d > c",
        "resultado := a * 0.08 + b * 1.5 - n * 189.59 + a / b * 2 + a * 0.01 + n * 10 - (a > 2000) * 50",
        "resultado := n * 2 + n - a",
        "resultado := a * 0.08 + n * 1.5 + nulo * 2 + a * b + b * n + (a > b) * 2",
        "resultado := a * 922337203685477.5807",
        "total := 1\rPERCORRA itens\rtotal := total * 2 + itens.v\rFIMPERCORRA\rresultado := total * a",
        "resultado := 10 / 0 + a / (b - 3) + 0 ^ (0 - 1)",
        "resultado := 'a' + 'b' + t",
        "resultado := 'a' ^ 2 + 3",
        "resultado := t + 1",
        "resultado := t * 2",
        "resultado := nulo + 1",
        "resultado := nulo > 1",
        "resultado := nulo = nulo",
        "resultado := a / nulo",
        "resultado := {01/03/2024} - {29/02/2024} + ({01/03/2024} + 1 > {01/03/2024})",
        "resultado := {01/01/2024} + inteiro(10 ^ 15)",
        "resultado := 922337203685477.5807 + 1",
        "resultado := inteiro(10 ^ 18) * inteiro(10)",
        "resultado := (10 ^ 300) * (10 ^ 300)",
        "resultado := a / f(textoParaData('x'), 2) + 5",
        "resultado := a / f(2, a / f(textoParaData('x')) + 1) + 5",
        "resultado := a / inteiro(10 ^ 30) + 5",
        "resultado := a / falha(1) + 5",
        "resultado := falha(1) + 5",
        "resultado := maximo(1, a, b * c, n) + minimo(3, 1) + media(1, 2, 2)",
        "resultado := somadia({01/01/2024})",
        "resultado := obj.n * 2 + obj.t",
        "resultado := a / obj.n + 1",
        "resultado := dataParaTexto(obj.dt)",
        "resultado := obj.inexistente",
        "x := 1\rresultado := x + a",
        "x := 1\rx := 'a'",
        "resultado := 1 > 0",
        "a := a + 1\rresultado := a",
        "x := 1\rSE x\rFIMSE",
        "SE a > b\r  resultado := 1\rSENAO\r  SE VERDADEIRO\r    resultado := 2\r  FIMSE\r  resultado := resultado + 10\r"
        "FIMSE\rx := resultado",
        "SE obj.n > 1\rx := 5\rresultado := 7\rFIMSE\ry := x",
        "SE a > b E b > c\rx := 1\rSENAO\rx := 'texto'\rFIMSE",
        "total := 0\rPERCORRA itens\rtotal := total + itens.v\rFIMPERCORRA\rresultado := total",
        "total := 0\rPERCORRA itens\rSE itens.v > 5\rtotal := total + a / itens.v\rFIMSE\rFIMPERCORRA",
        "alerta('Atenção', a)\rresultado := a",
        "resultado := f(a > b, 1)",
        "resultado := (a > b) E c > 1",
        "resultado := subTexto('abcdef', 2, 3) + caractere(65, 66)",
        "resultado := ultimoDiaMes(13, 2024)",
        // Operands of every kind meeting inside chains, where a quotient of 0 or a value of another type than
        // declared reaches the steps compiled for the expected one, and results beyond their kind's range.
        "resultado := a / z * 2 + n * 3 - a / 0 + r * n - a / (b - 3) * n",
        "resultado := a - b + n - r + l - 1 + (a > n) * 1 - (n < r) * 2 + (r = 2.5) * 3",
        "resultado := l * 2 + n * l - l + r * l + a * l - l * l",
        "resultado := n / n * n - r / n + n / r - a / n * r + n * 0.5 + 1 / (r - 2.5)",
        "resultado := m * 2 + m - a / m + (m > n) + n * m - (m = 3) + r / m",
        "resultado := nulo * 2 + a / nulo - n * nulo + (nulo < a) + r * nulo",
        "resultado := t * 2 + a",
        "resultado := g + g",
        "resultado := n + g + g",
        "resultado := g * n",
        "resultado := n - g - g - g * 2",
        "resultado := grande * grande",
        "resultado := r + grande * grande + 1",
        "resultado := grande * 10 - grande + (grande > a) + grande / z",
        "resultado := a * 922337203685477.5807 + n",
        "resultado := 1 + (a > b) * 1 + (n > a) * 2 - (r <> r) * 3 - (g >= n) * 2 + (r <= n) * 5",
        "resultado := " + repetir("a + ", 2'000) + "1",
        "resultado := " + repetir("(", 199) + "1" + repetir(")", 199),
        "resultado := " + repetir("a / (", 150) + "obj.n" + repetir(")", 150),
        "resultado := " + repetir("2 ^ ", 500) + "2",
    };
    // Lists the parser passed all compile.
    for (const auto& formula : formulas)
        EXPECT_TRUE(comparar(formula)) << "não compilou: " << formula.substr(0, 80);
}

// The program is compiled at the first evaluation for the types the variables declare; a caller may store a value
// of another type in a variable afterwards, and each step that expected the declared one must still do what the
// walk does with it.
TEST(FormulaCompilada, doesWhatTheWalkDoesWhenAVariableHoldsAnotherTypeThanDeclared)
{
    const std::vector<Variant> valores = {int64_t{7},
                                          Currency(7),
                                          2.5,
                                          true,
                                          Variant::Null(),
                                          std::string("8"),
                                          int64_t{0},
                                          Currency(0),
                                          0.0,
                                          false,
                                          Variant(),
                                          int64_t{INT64_MAX},
                                          EncodeDate(2024, 1, 2),
                                          1e308,
                                          std::numeric_limits<double>::quiet_NaN()};
    for (const std::string formula :
         {"resultado := n * 2 + n - a / n + (n > a) * 1 + r * n - n / r + a * r - l * a + a / r * l + n * 0.5 + r * 2",
          "resultado := 1 + (r <> n) * 2 + (r = a) * 4 + (r < a) * 8 + (r >= n) * 16 + (n <> a) * 32 + (n <= a) * 64"})
    {
        TLado compilado(formula, true, true), andando(formula, false, true);
        ASSERT_TRUE(compilado.eval->compilado()) << formula;
        for (const char* nome : {"n", "a", "r", "l"})
            for (const Variant& valor : valores)
            {
                const Variant antes = compilado.eval->getVariable(nome)->value;
                compilado.eval->getVariable(nome)->value = valor;
                andando.eval->getVariable(nome)->value = valor;
                EXPECT_EQ(desfecho(*compilado.eval), desfecho(*andando.eval))
                    << formula << " com " << nome << " = " << descrever(valor);
                compilado.eval->getVariable(nome)->value = antes;
                andando.eval->getVariable(nome)->value = antes;
            }
    }
}

// Token lists the parser would refuse run too (the walk takes whatever it is given): random lists of the language's
// pieces, parsed or not, and every input the fuzzer kept.
TEST(FormulaCompilada, doesWhatTheWalkDoesOnAnyTokenList)
{
    const std::vector<std::string> pecas = {
        "SE ",   "SENAO", "FIMSE", "PERCORRA itens", "FIMPERCORRA", "VERDADEIRO", "FALSO", " E ", " OU ", " := ",
        " <> ",  " <= ",  " >= ",  " > ",            " = ",         " + ",        " - ",   " * ", " / ",  " ^ ",
        "\r",    "(",     ")",     ", ",             "a",           "b",          "t",     "n",   "nulo", "x",
        "1",     "0",     "2.5",   "'s'",            "{01/02/2024}", "obj.n",     "obj.t", "itens.v", "f(", "falha(",
        "inteiro(", "maximo(", "resultado", "922337203685477.5807", "10 ^ 30", "r", "l", "g", "z", "grande", "m",
        " / z", " / 0",
    };
    std::mt19937 gerador(58);
    std::uniform_int_distribution<size_t> peca(0, pecas.size() - 1);
    std::uniform_int_distribution<int> tamanho(1, 40);
    int compiladas = 0;
    for (int i = 0; i < 2'000; ++i)
    {
        std::string texto;
        for (int k = tamanho(gerador); k > 0; --k)
            texto += pecas[peca(gerador)];
        compiladas += compararCom(texto, false);
        compararCom(texto, true);
    }
    EXPECT_GT(compiladas, 500);

    for (const auto& arquivo : std::filesystem::directory_iterator(std::filesystem::path(QX_TESTS_DIR) / "corpus"))
    {
        std::ifstream entrada(arquivo.path(), std::ios::binary);
        std::stringstream conteudo;
        conteudo << entrada.rdbuf();
        compararCom(conteudo.str(), true);
        compararCom(conteudo.str(), false);
    }
}
} // namespace
