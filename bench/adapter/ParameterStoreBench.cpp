// How long the driver-parameter store takes as the adapter uses it. Aims: a persisting setter (request and
// registry write) within 1 ms, a parameter read within 50 us. Each benchmark reports the median of its
// repetitions and "aim_ratio" = median time / aim; a summary line per benchmark follows the table.
#include "adapter/CCardAdapter.h"
#include "platform/ndis/Oids.h"
#include "platform/win/Prompt.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TempStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kSetterAimSeconds = 1e-3;
constexpr double kReadAimSeconds = 50e-6;

// Per-iteration time divided by the aim, as a counter that the median aggregate carries.
void ReportAim(benchmark::State& state, double aimSeconds)
{
    state.counters["aim_ratio"] = benchmark::Counter(aimSeconds, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

// The card, its in-process driver and a temporary store, for one benchmark run.
struct Setup {
    Setup() { card->ClearRequests(); }
    test::TempStore store;
    win::PromptRecorder prompts;
    std::shared_ptr<test::ScriptedMiniport> card = std::make_shared<test::ScriptedMiniport>();
    test::InProcessDriver driver{{{u"WLAN1", card}}};
    CCardAdapter adapter{u"WLAN1"};
};

void BM_SetDesiredRate(benchmark::State& state)
{
    Setup setup;
    int rate = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.adapter.SetDesiredRate(rate));
        rate = (rate + 1) % 5;
        // The scripted miniport keeps every request; forget them so memory stays flat.
        if ((state.iterations() & 1023) == 0)
            setup.card->ClearRequests();
    }
    ReportAim(state, kSetterAimSeconds);
}

void BM_WriteParameter(benchmark::State& state)
{
    test::TempStore store;
    CWlanAdapter adapter;
    int value = 0;
    for (auto _ : state)
        adapter.WriteParameter(CString(u"RtsThreshold"), FormatString(u"%d", value++ % 2347), FALSE);
    ReportAim(state, kSetterAimSeconds);
}

void BM_ReadParameter(benchmark::State& state)
{
    test::TempStore store;
    CWlanAdapter adapter;
    adapter.WriteParameter(CString(u"Ssid"), CString(u"HomeNetwork"), FALSE);
    CString value;
    for (auto _ : state)
        benchmark::DoNotOptimize(adapter.ReadParameter(CString(u"Ssid"), &value, FALSE));
    if (value != CString(u"HomeNetwork"))
        state.SkipWithError("the stored value did not read back");
    ReportAim(state, kReadAimSeconds);
}

BENCHMARK(BM_SetDesiredRate)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteParameter)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadParameter)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// Prints "name: median X us, aim Y us, ratio Z" for every median row, after the usual table.
class AimReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name;
            const double aim = name == "BM_ReadParameter" ? kReadAimSeconds : kSetterAimSeconds;
            m_lines.push_back(name + ": median " + std::to_string(run.GetAdjustedRealTime()) + " " +
                              benchmark::GetTimeUnitString(run.time_unit) + ", aim " +
                              std::to_string(aim * 1e6) + " us, ratio " +
                              std::to_string(run.counters.at("aim_ratio").value));
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string& line : m_lines)
            std::printf("%s\n", line.c_str());
    }

private:
    std::vector<std::string> m_lines;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    AimReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
