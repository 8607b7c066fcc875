// Money and dates are formatted for every cell of every payslip and list: keep it cheap.
#include "Formatacao.h"

#include <benchmark/benchmark.h>

static void BM_FormatFloatMask(benchmark::State& state)
{
    double v = 1234567.891;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FormatFloat("###,###,##0.00", v));
        v += 0.01;
    }
}
BENCHMARK(BM_FormatFloatMask);

static void BM_CurrencyText(benchmark::State& state)
{
    Currency v = Currency::fromDecimalText("-1234.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(CurrToStrF(v, TFloatFormat::ffCurrency, 2));
}
BENCHMARK(BM_CurrencyText);

static void BM_FormatDate(benchmark::State& state)
{
    const TDateTime dt = EncodeDateTime(2024, 12, 31, 14, 5, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTime("dd/mm/yyyy hh:nn", dt));
}
BENCHMARK(BM_FormatDate);
