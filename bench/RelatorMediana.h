#pragma once
// The console report of a bench that compares our code with the same work done raw: it keeps the median wall-clock
// time of each benchmark's repetitions, by the benchmark's function name, for the ratios printed at the end.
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
                tempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of "BM_<nome>_Nosso" over that of "BM_<nomeRaw>_Raw", when both ran.
    std::optional<double> razao(const std::string& nome, const std::string& nomeRaw) const
    {
        const auto nosso = tempos.find("BM_" + nome + "_Nosso");
        const auto raw = tempos.find("BM_" + nomeRaw + "_Raw");
        if (nosso == tempos.end() || raw == tempos.end())
            return std::nullopt;
        return nosso->second / raw->second;
    }

    std::map<std::string, double> tempos;
};
