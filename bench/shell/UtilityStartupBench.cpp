// Start-up of the utility itself to its first painted frame, headless: the main dialog opens the
// protocol driver, lists the adapters of the simulated card's default scenario, creates the adapter,
// wires the real pages, creates the sheet with four page windows (each page's own initialisation talks
// to the card) and renders once. Beside it, in the same run, a bare Qt dialog with a five-tab
// QTabWidget holding the kinds of controls the pages hold, shown and rendered once. The summary prints
// both medians and their ratio beside the aim of 1.0: the utility starts no slower than the bare dialog.
#include "bench/support/BareQtStartup.h"
#include "driver/host/InProcess.h"
#include "driver/setup/CardSetup.h"
#include "platform/framework/Automation.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/Prompt.h"
#include "platform/win/Registry.h"
#include "resources/Resources.h"
#include "shell/CUtilityDlg.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

namespace {

constexpr double kAimRatio = 1.0;

void BM_UtilityStartup(benchmark::State& state)
{
    fw::VirtualLoop loop;
    win::PromptRecorder prompts;
    for (auto _ : state) {
        CUtilityDlg dlg;
        dlg.Create(CUtilityDlg::IDD);
        dlg.ShowWindow(SW_SHOW);
        benchmark::DoNotOptimize(fw::automation::Render(&dlg));
        dlg.DestroyWindow();
    }
    if (!prompts.texts.empty())
        state.SkipWithError("the utility showed a message");
}

void BM_BareQtStartup(benchmark::State& state)
{
    bench::BareQtStartup(state);
}

BENCHMARK(BM_UtilityStartup)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQtStartup)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The simulated card of the default scenario in this process, its store in a folder of its own.
class Card {
public:
    Card()
    {
        driver::CardSetupOptions options;
        options.storePath = m_folder.File("registry.db").string();
        options.clock = std::make_shared<driver::ManualClock>();
        m_setup = driver::MakeCardSetup(options).value();
        pcandis4::SetDaemonSocketPath(std::string());
        driver::InstallInProcess(m_setup.host);
    }
    ~Card()
    {
        driver::UninstallInProcess();
        m_setup = {};
        win::CloseRegistry();
    }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

private:
    test::TempFolder m_folder;
    driver::HostedCard m_setup;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    resources::RegisterAll();
    Card card;
    benchmark::Initialize(&argc, argv);
    bench::StartupRatioReporter reporter("BM_UtilityStartup", "utility start-up to first frame", kAimRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
