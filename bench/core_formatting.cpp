// Formatting money and dates runs for every cell of every payslip and list: keep it cheap.
#include <benchmark/benchmark.h>

#include "uAplicacao.h"

static void BM_Version(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(getApplicationVersion());
}
BENCHMARK(BM_Version);
