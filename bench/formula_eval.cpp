// A stored formula is parsed once and evaluated for every person of a calculation: evaluation must stay well under
// a microsecond for a formula of twenty terms.
#include "Semantico.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
struct Pessoa
{
    Currency salario;
    Currency horas;
    int64_t dependentes;
};

std::vector<Pessoa> pessoas()
{
    std::vector<Pessoa> lista;
    for (int i = 0; i < 10'000; ++i)
        lista.push_back(
            {Currency::fromRaw(15'000'000 + i * 1'234), Currency::fromRaw(1'600'000 + (i % 40) * 10'000), i % 4});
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

void BM_AvaliarFormula(benchmark::State& state)
{
    auto eval = compilarFormula<TEvaluateBench>(FORMULA, tfDecimal);
    const std::vector<Pessoa> lista = pessoas();
    PVariable salario = eval->getVariable("salario");
    PVariable horas = eval->getVariable("horas");
    PVariable dependentes = eval->getVariable("dependentes");
    Variant resultado;
    int64_t avaliacoes = 0;
    for (auto _ : state)
    {
        for (const Pessoa& p : lista)
        {
            salario->value = p.salario;
            horas->value = p.horas;
            dependentes->value = p.dependentes;
            eval->evaluate(resultado);
            benchmark::DoNotOptimize(resultado);
        }
        avaliacoes += static_cast<int64_t>(lista.size());
    }
    state.counters["avaliacoes_por_segundo"] =
        benchmark::Counter(static_cast<double>(avaliacoes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AvaliarFormula)->Unit(benchmark::kMillisecond);

void BM_CompilarFormula(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compilarFormula<TEvaluateBench>(FORMULA, tfDecimal));
}
BENCHMARK(BM_CompilarFormula)->Unit(benchmark::kMicrosecond);
} // namespace
