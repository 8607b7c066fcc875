#pragma once
// The console report of a bench that compares our code with the same work done raw: it keeps the median wall-clock
// time of each benchmark's repetitions, by the benchmark's function name, for the ratios printed at the end, and the
// median CPU time beside it.
#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RelatorMediana : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
            {
                tempos[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpus[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of "BM_<nome>_Nosso" over that of "BM_<nomeRaw>_Raw", when both ran.
    std::optional<double> razao(const std::string& nome, const std::string& nomeRaw) const
    {
        return razaoEntre("BM_" + nome + "_Nosso", "BM_" + nomeRaw + "_Raw");
    }

    // The median of one benchmark over that of another, when both ran.
    std::optional<double> razaoEntre(const std::string& benchmark, const std::string& base) const
    {
        const auto a = tempos.find(benchmark);
        const auto b = tempos.find(base);
        if (a == tempos.end() || b == tempos.end())
            return std::nullopt;
        return a->second / b->second;
    }

    std::map<std::string, double> tempos;
    std::map<std::string, double> cpus;
};
