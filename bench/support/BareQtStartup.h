// The yardstick of the start-up benchmarks: a dialog written directly on Qt, shaped like the utility's
// main dialog (adapter combo box, OK button, a five-tab sheet over them), and a reporter that prints a
// benchmark's median beside the yardstick's with their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The controls of a page: kind, and how many of them.
struct ControlMix {
    int statics;
    int edits;
    int buttons;
    int combos;
    int bars;
    int lists;
};

// About what the utility's five pages hold: Status, Statistics, Site Survey, Radio, About.
inline constexpr ControlMix kPageMixes[] = {
    {10, 8, 2, 0, 2, 0}, {7, 7, 1, 0, 0, 0}, {2, 0, 4, 0, 0, 2}, {3, 0, 2, 2, 0, 0}, {5, 0, 2, 0, 0, 0},
};

// Builds the bare dialog, its first four tabs filled with the controls of kPageMixes, visits tabs 0 to 3
// and then 0, shows it and renders it once. Register it as BM_BareQtStartup.
void BareQtStartup(benchmark::State& state);

// Prints the median real and processor times of subject beside those of BM_BareQtStartup, their ratios
// and the share of the aim they use.
class StartupRatioReporter : public benchmark::ConsoleReporter {
public:
    StartupRatioReporter(std::string subject, std::string title, double aimRatio);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string m_subject;
    std::string m_title;
    double m_aim;
    std::map<std::string, double> m_medianUs;
    std::map<std::string, double> m_medianCpuUs;
};

} // namespace bench
