#include <gtest/gtest.h>

#include <pthread.h>

#include <exception>
#include <functional>

#include "support/FormulaTeste.h"

namespace
{
// The web server's workers are plain std::threads (cpp-httplib's pool): glibc gives them the process's stack limit,
// 8 MiB by default, and 2 MiB when that is unlimited. The formulas below run on the least of them, so the nesting
// limit holds on any worker, in sanitizer builds too (their frames are several times larger; an optimised build
// uses a fifth of it at most).
constexpr size_t PILHA_PEQUENA = 2 * 1024 * 1024;

void emPilhaPequena(const std::function<void()>& corpo)
{
    struct TContexto
    {
        const std::function<void()>* corpo;
        std::exception_ptr erro;
    } contexto{&corpo, nullptr};
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    pthread_attr_setstacksize(&atributos, PILHA_PEQUENA);
    pthread_t fio;
    int criado = pthread_create(
        &fio, &atributos,
        [](void* p) -> void* {
            auto* c = static_cast<TContexto*>(p);
            try
            {
                (*c->corpo)();
            }
            catch (...)
            {
                c->erro = std::current_exception();
            }
            return nullptr;
        },
        &contexto);
    pthread_attr_destroy(&atributos);
    ASSERT_EQ(criado, 0);
    pthread_join(fio, nullptr);
    if (contexto.erro)
        std::rethrow_exception(contexto.erro);
}

// The shapes that nest: each costs the evaluator its own recursion, and each counts one level per opening.
struct TForma
{
    std::string nome;
    std::function<std::string(int)> formula;
    Variant esperado;
};

const std::vector<TForma>& formas()
{
    static const std::vector<TForma> lista = {
        {"parênteses", [](int n) { return "resultado := " + repetir("(", n) + "1" + repetir(")", n); }, Currency(1)},
        {"chamadas", [](int n) { return "resultado := " + repetir("f(", n) + "1" + repetir(")", n); }, Currency(1)},
        {"produto de grupos", [](int n) { return "resultado := " + repetir("1 * (", n) + "1" + repetir(")", n); },
         Currency(1)},
        {"comparação de chamadas",
         [](int n) { return "resultado := " + repetir("1 > f(", n) + "0" + repetir(")", n); }, true},
        {"divisor que chama", [](int n) { return "resultado := 1 + " + repetir("1 / f(", n) + "1" + repetir(")", n); },
         2.0},
        {"blocos SE", [](int n) { return repetir("SE a > b\r", n) + "resultado := 1\r" + repetir("FIMSE\r", n); },
         Currency(1)},
        {"SE com chamadas",
         [](int n) {
             return repetir("SE a > b\r", n / 2) + "resultado := " + repetir("f(", n - n / 2) + "1" +
                    repetir(")", n - n / 2) + "\r" + repetir("FIMSE\r", n / 2);
         },
         Currency(1)},
    };
    return lista;
}

std::string mensagemDoLimite()
{
    return "A fórmula ultrapassa o limite de 200 níveis de parênteses, funções ou blocos SE/PERCORRA aninhados.";
}

TEST(Aninhamento, theDeepestFormulaOfEachShapeRunsOnASmallStack)
{
    emPilhaPequena([] {
        for (const auto& forma : formas())
        {
            Variant v;
            EXPECT_NO_THROW(v = avaliarTeste(forma.formula(ANINHAMENTO_MAXIMO))) << forma.nome;
            EXPECT_TRUE(v == forma.esperado && v.tipo() == forma.esperado.tipo()) << forma.nome << ": " << v.asString();
        }
    });
}

TEST(Aninhamento, oneLevelMoreIsRefusedWhenTheFormulaIsLoaded)
{
    for (const auto& forma : formas())
    {
        try
        {
            prepararTeste(forma.formula(ANINHAMENTO_MAXIMO + 1));
            ADD_FAILURE() << forma.nome;
        }
        catch (const ENestingError& e)
        {
            EXPECT_EQ(e.getMessage(), mensagemDoLimite()) << forma.nome;
        }
    }
}

struct THostil
{
    std::string nome;
    std::string texto;
    int posicao; // of the first opening beyond the limit
};

std::vector<THostil> hostis()
{
    return {
        {"20.000 blocos SE", repetir("SE a > b\r", 20'000) + repetir("FIMSE\r", 20'000), 1 + 9 * 200},
        {"20.000 PERCORRA", repetir("PERCORRA itens\r", 20'000) + repetir("FIMPERCORRA\r", 20'000), 1 + 15 * 200},
        {"40.000 parênteses", "resultado := " + repetir("(", 40'000) + "1" + repetir(")", 40'000), 14 + 200},
        {"100.000 chamadas", "resultado := " + repetir("f(", 100'000) + "1" + repetir(")", 100'000), 15 + 2 * 200},
    };
}

// Text that an administrator could store: it must end in the limit's error, on the main thread's default stack as
// on a worker's.
TEST(Aninhamento, hostileNestingEndsInTheLimitsErrorOnAnyThread)
{
    const auto casos = hostis();
    auto verificar = [&casos] {
        for (const auto& caso : casos)
        {
            try
            {
                prepararTeste(caso.texto)->evaluate();
                ADD_FAILURE() << caso.nome;
            }
            catch (const ENestingError& e)
            {
                EXPECT_EQ(e.getMessage(), mensagemDoLimite()) << caso.nome;
                EXPECT_EQ(e.getPosition(), caso.posicao) << caso.nome;
            }
        }
    };
    verificar();
    emPilhaPequena(verificar);
}

// A token list run without the parser's check still cannot recurse without end, whatever recursion it drives,
// and the failing-divisor rule does not turn the refusal into a 0.
TEST(Aninhamento, theEvaluatorBoundsItsOwnRecursion)
{
    auto casos = hostis();
    casos.push_back({"100.000 produtos vazios", "resultado := a " + repetir("* ", 100'000) + "1", 0});
    casos.push_back({"100.000 atribuições", "resultado := " + repetir("x := ", 100'000) + "1", 0});
    casos.push_back({"divisor de 40.000 parênteses", "resultado := a / " + repetir("(", 40'000) + "1", 0});
    emPilhaPequena([&casos] {
        for (const auto& caso : casos)
        {
            TLexico scanner(caso.texto + "\r");
            auto eval = criarEvaluate<TEvaluateTeste>(scanner, tfNaoTipado);
            try
            {
                eval->evaluate();
                if (caso.nome != "20.000 PERCORRA") // without rows, no loop body runs
                    ADD_FAILURE() << caso.nome;
            }
            catch (const ENestingError& e)
            {
                EXPECT_EQ(e.getMessage(), mensagemDoLimite()) << caso.nome;
            }
        }
    });
}

struct TCadeia
{
    std::string nome;
    std::string texto;
    Variant esperado;
};

// «a - b + c» is a - (b + c): a chain nests to the right however long it is, yet costs no recursion.
TEST(Cadeias, fortyThousandTermsFoldFromTheRightOnASmallStack)
{
    const int n = 40'000;
    const std::vector<TCadeia> casos = {
        {"soma", "resultado := " + repetir("1 + ", n - 1) + "1", Currency(n)},
        {"subtração", "resultado := " + repetir("1 - ", n - 1) + "1", Currency(0)},
        {"subtração ímpar", "resultado := " + repetir("1 - ", n) + "1", Currency(1)},
        {"E", "resultado := " + repetir("a > b E ", n - 1) + "a > b", true},
        {"E com um falso", "resultado := " + repetir("a > b E ", n / 2) + "b > a" + repetir(" E a > b", n / 2), false},
        {"OU", "resultado := " + repetir("b > a OU ", n - 1) + "a > b", true},
        {"misturada", "resultado := " + repetir("a - b + c - d + ", n / 4) + "1", Currency(1 + 9 * (n / 4))},
    };
    emPilhaPequena([&casos] {
        for (const auto& caso : casos)
        {
            Variant v;
            ASSERT_NO_THROW(v = avaliarTeste(caso.texto)) << caso.nome;
            EXPECT_TRUE(v == caso.esperado) << caso.nome << ": " << v.asString();
            EXPECT_EQ(v.tipo(), caso.esperado.tipo()) << caso.nome;
        }
    });
}
} // namespace
