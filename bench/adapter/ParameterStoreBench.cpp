// How long the driver-parameter store takes as the adapter uses it. Aims: a persisting setter (request and
// registry write) within 1 ms, a parameter read within 50 us. Each benchmark reports the median of its
// repetitions and "aim_ratio" = median time / aim; a summary line per benchmark follows the table.
#include "adapter/CCardAdapter.h"
#include "bench/support/AimReporter.h"
#include "platform/ndis/Oids.h"
#include "platform/win/Prompt.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TempStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr double kSetterAimSeconds = 1e-3;
constexpr double kReadAimSeconds = 50e-6;

using bench::ReportAim;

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

} // namespace

int main(int argc, char** argv)
{
    return bench::RunAgainstAims(argc, argv,
                                 {{"BM_SetDesiredRate", kSetterAimSeconds},
                                  {"BM_WriteParameter", kSetterAimSeconds},
                                  {"BM_ReadParameter", kReadAimSeconds}});
}
