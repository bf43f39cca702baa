/*
 * Extends the console table of Google Benchmark with a comparison that follows it. For fixed aims,
 * ReportAim attaches a ratio counter to a run, and AimReporter picks it up from the median rows
 * and holds its lines back until Finalize. For free-form summaries, MedianReporter collects times
 * in nanoseconds while the benchmarks run, and RunWithSummary passes it to the callback once they
 * have finished.
 */
#include "bench/support/AimReporter.h"

#include <cstdio>
#include <utility>

namespace bench {

void ReportAim(benchmark::State& state, double aimSeconds)
{
    // The library computes aim * iterations / seconds and then inverts it. With an aim of 0.002 s
    // and 1000 iterations in 1 s that is 2, inverted to 0.5: 1 ms is half of the aim.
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
        // Single runs have an empty aggregate name, so a benchmark without repetitions adds no
        // line.
        if (run.aggregate_name != "median")
            continue;
        const std::string name = run.run_name.function_name;
        const auto aim = m_aimSeconds.find(name);
        const auto ratio = run.counters.find("aim_ratio");
        if (aim == m_aimSeconds.end() || ratio == run.counters.end())
            continue;
        // The median keeps the run's own time unit, while the aim is converted from seconds to
        // microseconds: 0.002 becomes 2000.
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

namespace {

double NanosecondsPer(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kSecond:
        return 1e9;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kMicrosecond:
        return 1e3;
    default:
        return 1.0;
    }
}

} // namespace

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const std::string& name = run.run_name.function_name;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // A single run counts only until a median is known, and a median replaces whatever was
        // stored. A time of 2.5 in milliseconds is stored as 2.5e6.
        if (median || (run.run_type == Run::RT_Iteration && !m_medians.contains(name)))
            m_nanoseconds[name] = run.GetAdjustedRealTime() * NanosecondsPer(run.time_unit);
        if (median)
            m_medians.insert(name);
    }
}

double MedianReporter::Nanoseconds(const std::string& name) const
{
    const auto found = m_nanoseconds.find(name);
    // Callers test for a value above 0 before they divide by it.
    return found == m_nanoseconds.end() ? 0.0 : found->second;
}

int RunWithSummary(int argc, char** argv, const std::function<void(const MedianReporter&)>& summary)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    summary(reporter);
    return 0;
}

int RunAgainstAims(int argc, char** argv, std::map<std::string, double> aimSeconds)
{
    benchmark::Initialize(&argc, argv);
    AimReporter reporter(std::move(aimSeconds));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
