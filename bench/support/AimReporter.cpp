#include "bench/support/AimReporter.h"

#include <cstdio>
#include <utility>

namespace bench {

void ReportAim(benchmark::State& state, double aimSeconds)
{
    state.counters["aim_ratio"] = benchmark::Counter(aimSeconds,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

AimReporter::AimReporter(std::map<std::string, double> aimSeconds) : m_aimSeconds(std::move(aimSeconds))
{}

void AimReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.aggregate_name != "median")
            continue;
        const std::string name = run.run_name.function_name;
        const auto aim = m_aimSeconds.find(name);
        const auto ratio = run.counters.find("aim_ratio");
        if (aim == m_aimSeconds.end() || ratio == run.counters.end())
            continue;
        m_lines.push_back(name + ": median " + std::to_string(run.GetAdjustedRealTime()) + " " +
                          benchmark::GetTimeUnitString(run.time_unit) + ", aim " + std::to_string(aim->second * 1e6) +
                          " us, ratio " + std::to_string(ratio->second.value));
    }
}

void AimReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (const std::string& line : m_lines)
        std::printf("%s\n", line.c_str());
}

} // namespace bench
