// Benchmarks measured against a fixed aim: each benchmark puts "aim_ratio" (time / aim) on its rows, and the
// reporter prints "name: median X, aim Y us, ratio Z" for every median row after the usual table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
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

} // namespace bench
