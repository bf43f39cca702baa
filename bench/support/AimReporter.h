// What a benchmark program prints after the usual table. Against a fixed aim: each benchmark puts
// "aim_ratio" (time / aim) on its rows, and the reporter prints "name: median X, aim Y us, ratio Z" for every
// median row. Otherwise the program's own summary reads the medians.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// Per-iteration time divided by aimSeconds, as a counter that the median aggregate carries.
void ReportAim(benchmark::State& state, double aimSeconds);

class AimReporter : public benchmark::ConsoleReporter {
public:
    // The aim of each benchmark, by its function name.
    explicit AimReporter(std::map<std::string, double> aimSeconds);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, double> m_aimSeconds;
    std::vector<std::string> m_lines;
};

// Keeps each benchmark's real time per iteration, in nanoseconds, by its function name: with repetitions the
// median, without them its one run. A run that failed is left out.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // 0 for a benchmark that was not measured.
    double Nanoseconds(const std::string& name) const;

private:
    std::map<std::string, double> m_nanoseconds;
    std::set<std::string> m_medians;
};

// A benchmark program's main: runs the benchmarks the command line selects, then hands their times to
// summary, which prints what they come to. Returns the program's exit status.
int RunWithSummary(int argc, char** argv, const std::function<void(const MedianReporter&)>& summary);

// A benchmark program's main: runs the benchmarks the command line selects and prints each median against
// its aim. Returns the program's exit status.
int RunAgainstAims(int argc, char** argv, std::map<std::string, double> aimSeconds);

} // namespace bench
