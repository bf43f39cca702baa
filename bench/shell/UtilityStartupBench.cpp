// Start-up of the utility itself to its first painted frame, headless: the main dialog opens the
// protocol driver, lists the adapters of the simulated card's default scenario, creates the adapter,
// wires the real pages, creates the sheet with four page windows (each page's own initialisation talks
// to the card) and renders once. Beside it, in the same run, a bare Qt dialog with a five-tab
// QTabWidget holding a similar number of plain widgets, shown and rendered once. The summary prints
// both medians and their ratio beside the aim of 1.5.
#include "driver/card/CardSetup.h"
#include "driver/host/InProcess.h"
#include "platform/framework/Automation.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/Prompt.h"
#include "platform/win/Registry.h"
#include "resources/Resources.h"
#include "shell/CUtilityDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr double kAimRatio = 1.5;
// Widgets per tab on the bare side: about what the utility's pages hold.
constexpr int kWidgetsPerTab[] = {24, 16, 9, 8, 10};
constexpr const char* kCaptions[] = {"Status", "Statistics", "Site Survey", "Radio", "About"};

void BM_UtilityStartup(benchmark::State& state)
{
    fw::VirtualLoop loop;
    win::PromptRecorder prompts;
    for (auto _ : state) {
        CUtilityDlg dlg;
        dlg.Create(CUtilityDlg::IDD);
        dlg.ShowWindow(SW_SHOW);
        fw::Image frame = fw::automation::Grab(&dlg);
        benchmark::DoNotOptimize(frame.pixels.data());
        dlg.DestroyWindow();
    }
    if (!prompts.texts.empty())
        state.SkipWithError("the utility showed a message");
}

QWidget* BareTab(int widgets)
{
    auto* page = new QWidget;
    for (int i = 0; i < widgets; ++i) {
        QWidget* w = nullptr;
        switch (i % 3) {
        case 0:
            w = new QLabel(QStringLiteral("Label"), page);
            break;
        case 1:
            w = new QLineEdit(QStringLiteral("Text"), page);
            break;
        default:
            w = new QPushButton(QStringLiteral("Button"), page);
            break;
        }
        w->setGeometry(6 + (i % 2) * 99, 6 + (i / 2) * 20, 90, 16);
    }
    return page;
}

void BM_BareQtStartup(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget dialog;
        dialog.setWindowTitle(QStringLiteral("SD WLAN Utility"));
        dialog.resize(215, 263);
        auto* combo = new QComboBox(&dialog);
        combo->setGeometry(12, 10, 171, 18);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(34, 66, 118, 34);
        auto* tabs = new QTabWidget(&dialog);
        for (int p = 0; p < 5; ++p)
            tabs->addTab(BareTab(kWidgetsPerTab[p]), QString::fromLatin1(kCaptions[p]));
        for (int p = 0; p < 4; ++p)
            tabs->setCurrentIndex(p);
        tabs->setCurrentIndex(0);
        tabs->setGeometry(0, 0, 215, 263);
        dialog.show();
        QImage frame = dialog.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

BENCHMARK(BM_UtilityStartup)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQtStartup)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" && !run.error_occurred) {
                m_medianUs[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_medianCpuUs[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto const utility = m_medianUs.find("BM_UtilityStartup");
        auto const bare = m_medianUs.find("BM_BareQtStartup");
        if (utility == m_medianUs.end() || bare == m_medianUs.end() || bare->second <= 0) {
            std::printf("utility start-up to first frame: not measured\n");
            return;
        }
        double const ratio = utility->second / bare->second;
        std::printf("utility start-up to first frame: %.0f us, bare Qt five-tab dialog %.0f us, ratio %.2f "
                    "(aim %.2f, %.0f%% of it)\n",
                    utility->second, bare->second, ratio, kAimRatio, 100.0 * ratio / kAimRatio);
        // On a busy machine the processor time of the run itself is the steadier comparison.
        double const cpuUtility = m_medianCpuUs["BM_UtilityStartup"];
        double const cpuBare = m_medianCpuUs["BM_BareQtStartup"];
        if (cpuBare > 0)
            std::printf("  processor time: %.0f us beside %.0f us, ratio %.2f (aim %.2f, %.0f%% of it)\n", cpuUtility,
                        cpuBare, cpuUtility / cpuBare, kAimRatio, 100.0 * cpuUtility / cpuBare / kAimRatio);
    }

private:
    std::map<std::string, double> m_medianUs;
    std::map<std::string, double> m_medianCpuUs;
};

// The simulated card of the default scenario in this process, its store in a folder of its own.
class Card {
public:
    Card()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wlan-shell-bench-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        driver::CardSetupOptions options;
        options.storePath = (m_folder / "registry.db").string();
        options.clock = std::make_shared<driver::ManualClock>();
        m_setup = driver::MakeCardSetup(options);
        pcandis4::SetDaemonSocketPath(std::string());
        driver::InstallInProcess(m_setup.host);
    }
    ~Card()
    {
        driver::UninstallInProcess();
        m_setup = {};
        win::CloseRegistry();
        std::filesystem::remove_all(m_folder);
    }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

private:
    std::filesystem::path m_folder;
    driver::CardSetup m_setup;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    resources::RegisterAll();
    Card card;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
