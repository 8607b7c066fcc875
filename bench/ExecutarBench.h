#pragma once
// The one `main` of the Google Benchmark programs that print a verdict of their own: it reads Google Benchmark's
// arguments, prepares the program's data, runs its benchmarks through a reporter that keeps their medians, and hands
// that reporter to the code that prints the figures and their goals and cleans up. Programs that print nothing of
// their own keep Google Benchmark's main.
#include "RelatorMediana.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

enum class TOrdemBench
{
    // Google Benchmark's order: each benchmark's repetitions one after the other.
    Seguida,
    // The repetitions of every benchmark shuffled together, so that a change of the machine's load falls on both
    // sides of a ratio alike.
    Intercalada,
};

// `preparar` loads the program's data and returns false when the run cannot go on (it has then said why);
// `relatar` prints the figures from the reporter and removes what `preparar` left.
template <class Relator = RelatorMediana>
int executarBenches(int argc, char** argv, TOrdemBench ordem, const std::function<bool()>& preparar,
                    const std::function<void(std::type_identity_t<Relator>&)>& relatar)
{
    std::vector<char*> args(argv, argv + argc);
    std::string intercalar = "--benchmark_enable_random_interleaving=true";
    if (ordem == TOrdemBench::Intercalada)
        args.insert(args.begin() + 1, intercalar.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (preparar && !preparar())
        return 1;
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    if (relatar)
        relatar(relator);
    benchmark::Shutdown();
    return 0;
}

// The line of a bench whose only goal is our median against the same statements replayed raw, at 1.5 or less.
inline void imprimirRazaoReplay(const RelatorMediana& relator, const std::string& nome, const char* titulo,
                                size_t instrucoes)
{
    if (const auto razao = relator.razao(nome, nome))
        std::printf("%s (nosso/raw, %zu instruções): %.2f (meta: 1,50 ou menos)\n", titulo, instrucoes, *razao);
}
