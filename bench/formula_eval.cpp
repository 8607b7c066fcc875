// A stored formula is parsed once and evaluated for every person of a calculation. Its limit is the same expression
// written in C++ over the same Currency and Variant, with the evaluator's order and types: the bench checks that
// both give the same value for every person, times both in the same run and prints the evaluations per second, the
// ratio and the goal (20 million evaluations per second on one core). Pin it to one core:
//     taskset -c 3 build/bench/bench_formula_eval
#include <sched.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ExecutarBench.h"
#include "RelatorMediana.h"
#include "Semantico.h"

namespace
{
struct Pessoa
{
    Currency salario;
    Currency horas;
    int64_t dependentes;
};

constexpr size_t PESSOAS = 10'000;
constexpr double META = 20e6;

std::vector<Pessoa> pessoas()
{
    std::vector<Pessoa> lista;
    for (size_t i = 0; i < PESSOAS; ++i)
    {
        const auto n = static_cast<int64_t>(i);
        lista.push_back(
            {Currency::fromRaw(15'000'000 + n * 1'234), Currency::fromRaw(1'600'000 + (n % 40) * 10'000), n % 4});
    }
    return lista;
}

class TEvaluateBench : public TEvaluate
{
public:
    using TEvaluate::TEvaluate;

protected:
    void loadDefs() override
    {
        TEvaluate::loadDefs();
        addVariable("salario", tfDecimal, Currency());
        addVariable("horas", tfDecimal, Currency());
        addVariable("dependentes", tfInteiro, int64_t{0});
    }
};

// Twenty operands: variables, literals and comparisons, with "*" and "/" binding one operand and "+" and "-" taking
// the rest.
const char* const FORMULA = "resultado := salario * 0.08 + horas * 1.5 - dependentes * 189.59 + salario / horas * 2"
                            " + salario * 0.01 + dependentes * 10 - salario * 0.005 + horas * 3"
                            " + (salario > 2000) * 50";

// The formula by hand: number literals are decimals, an integer meets a decimal as a decimal, a comparison's flag
// counts as -1, the quotient is a real and makes every sum to its left real, and "+" and "-" take the whole rest.
void avaliarEmCpp(const Variant& salario, const Variant& horas, const Variant& dependentes, Variant& resultado)
{
    const Currency s = salario.asCurrency();
    const Currency h = horas.asCurrency();
    const Currency d = Currency::fromInt(dependentes.asInteger());
    const double divisor = h.toDouble();
    const double quociente = divisor != 0 ? s.toDouble() / divisor : 0;
    const Currency flag = Currency::fromInt(s > Currency(2000) ? -1 : 0);
    const Currency decimais = s * Currency::fromRaw(100) +
                              (d * Currency(10) - (s * Currency::fromRaw(50) + (h * Currency(3) + flag * Currency(50))));
    const double real = quociente * 2.0 + decimais.toDouble();
    const double soma = (s * Currency::fromRaw(800)).toDouble() +
                        ((h * Currency::fromRaw(15'000)).toDouble() -
                         ((d * Currency::fromRaw(1'895'900)).toDouble() + real));
    resultado = soma;
}

void BM_AvaliarFormula_Nosso(benchmark::State& state)
{
    auto eval = compilarFormula<TEvaluateBench>(FORMULA, tfDecimal);
    const std::vector<Pessoa> lista = pessoas();
    PVariable salario = eval->getVariable("salario");
    PVariable horas = eval->getVariable("horas");
    PVariable dependentes = eval->getVariable("dependentes");
    Variant resultado;
    for (auto _ : state)
        for (const Pessoa& p : lista)
        {
            salario->value = p.salario;
            horas->value = p.horas;
            dependentes->value = p.dependentes;
            eval->evaluate(resultado);
            benchmark::DoNotOptimize(resultado);
        }
    state.counters["avaliacoes_por_segundo"] =
        benchmark::Counter(static_cast<double>(state.iterations() * PESSOAS), benchmark::Counter::kIsRate);
}

void BM_AvaliarFormula_Raw(benchmark::State& state)
{
    const std::vector<Pessoa> lista = pessoas();
    Variant salario, horas, dependentes, resultado;
    for (auto _ : state)
        for (const Pessoa& p : lista)
        {
            salario = p.salario;
            horas = p.horas;
            dependentes = p.dependentes;
            benchmark::DoNotOptimize(salario);
            avaliarEmCpp(salario, horas, dependentes, resultado);
            benchmark::DoNotOptimize(resultado);
        }
    state.counters["avaliacoes_por_segundo"] =
        benchmark::Counter(static_cast<double>(state.iterations() * PESSOAS), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AvaliarFormula_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AvaliarFormula_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CompilarFormula(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compilarFormula<TEvaluateBench>(FORMULA, tfDecimal));
}
BENCHMARK(BM_CompilarFormula)->Unit(benchmark::kMicrosecond);

// The medians of CPU time beside the wall-clock ones: on a shared machine a pinned core still runs other work, and
// evaluations per second of CPU are the figure per core.
class RelatorCpu : public RelatorMediana
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
        RelatorMediana::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
};

// The limit is worth comparing only if it computes what the formula computes, to the bit.
bool mesmosValores()
{
    auto eval = compilarFormula<TEvaluateBench>(FORMULA, tfDecimal);
    for (const Pessoa& p : pessoas())
    {
        eval->setVariableValue("salario", p.salario);
        eval->setVariableValue("horas", p.horas);
        eval->setVariableValue("dependentes", p.dependentes);
        Variant formula = eval->evaluate(), cpp;
        avaliarEmCpp(p.salario, p.horas, p.dependentes, cpp);
        if (formula.tipo() != cpp.tipo() || !(formula == cpp))
        {
            std::fprintf(stderr, "A fórmula deu %s e o C++ %s\n", formula.asString().c_str(), cpp.asString().c_str());
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    return executarBenches<RelatorCpu>(argc, argv, TOrdemBench::Seguida, mesmosValores, [](RelatorCpu& relator) {
        const auto nosso = relator.cpu.find("BM_AvaliarFormula_Nosso");
        const auto raw = relator.cpu.find("BM_AvaliarFormula_Raw");
        if (nosso == relator.cpu.end() || raw == relator.cpu.end())
            return;
        // The medians are in milliseconds per pass over the people.
        const double porSegundo = PESSOAS * 1e3 / nosso->second;
        const double limite = PESSOAS * 1e3 / raw->second;
        const double relogio = PESSOAS * 1e3 / relator.tempos["BM_AvaliarFormula_Nosso"];
        const double limiteRelogio = PESSOAS * 1e3 / relator.tempos["BM_AvaliarFormula_Raw"];
        cpu_set_t nucleos;
        const int emUso = sched_getaffinity(0, sizeof nucleos, &nucleos) == 0 ? CPU_COUNT(&nucleos) : 0;
        std::printf("Fórmula de 20 termos, %d núcleo(s) permitido(s), por segundo de CPU: %.2f M avaliações/s; "
                    "o mesmo em C++ compilado: %.2f M/s; razão %.2f (tempo nosso/C++); pelo relógio: %.2f e %.2f M/s\n"
                    "Meta de 20 M avaliações/s por núcleo: %s\n",
                    emUso, porSegundo / 1e6, limite / 1e6, nosso->second / raw->second, relogio / 1e6,
                    limiteRelogio / 1e6, porSegundo >= META ? "atingida" : "NÃO atingida");
    });
}
