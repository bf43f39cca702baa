/*
 * Measures a plain Qt dialog as a baseline and compares another benchmark with it. Each iteration
 * builds, shows, grabs and destroys a whole dialog, whose tab pages BarePage fills from
 * kPageMixes. StartupRatioReporter gathers medians by function name as results arrive, and in
 * Finalize divides the subject's by the baseline's.
 */
#include "bench/support/BareQtStartup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdio>
#include <utility>

namespace bench {

namespace {

// Indexed together with kPageMixes, so both need the same order and length.
constexpr const char* kCaptions[] = {"Status", "Statistics", "Site Survey", "Radio", "About"};
// Must equal the name under which the baseline is registered, or Finalize finds no median for it.
constexpr const char* kBare = "BM_BareQtStartup";

// Returns a page without a parent, which the tab widget takes over in addTab. The controls belong
// to the page and are deleted with it.
QWidget* BarePage(const ControlMix& mix, bool fill)
{
    auto* page = new QWidget;
    if (!fill)
        return page;
    int index = 0;
    auto place = [&](QWidget* w) {
        // Fills two columns row by row, counting on across the kinds of control. Index 3 is column
        // 1, row 1, so it lands at x 105, y 26.
        w->setGeometry(QRect(6 + (index % 2) * 99, 6 + (index / 2) * 20, 90, 16));
        ++index;
    };
    for (int i = 0; i < mix.statics; ++i)
        place(new QLabel(QStringLiteral("Label"), page));
    for (int i = 0; i < mix.edits; ++i) {
        auto* edit = new QLineEdit(QStringLiteral("Label"), page);
        edit->setReadOnly(true);
        place(edit);
    }
    for (int i = 0; i < mix.buttons; ++i)
        place(new QPushButton(QStringLiteral("Label"), page));
    for (int i = 0; i < mix.combos; ++i)
        place(new QComboBox(page));
    for (int i = 0; i < mix.bars; ++i) {
        auto* bar = new QProgressBar(page);
        bar->setValue(50);
        place(bar);
    }
    for (int i = 0; i < mix.lists; ++i)
        place(new QTableWidget(page));
    return page;
}

} // namespace

void BareQtStartup(benchmark::State& state)
{
    for (auto _ : state) {
        // Local to the iteration, so destroying the dialog and its children is timed too.
        QWidget dialog;
        dialog.setWindowTitle(QStringLiteral("SD WLAN Utility"));
        dialog.resize(215, 263);
        auto* combo = new QComboBox(&dialog);
        combo->setGeometry(12, 10, 171, 18);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(34, 66, 118, 34);
        // Created after the combo box and the button, so it is stacked above these siblings.
        auto* tabs = new QTabWidget(&dialog);
        for (int p = 0; p < 5; ++p)
            tabs->addTab(BarePage(kPageMixes[p], p < 4), QString::fromLatin1(kCaptions[p]));
        // Stops before the fifth tab, which was left empty above.
        for (int p = 0; p < 4; ++p)
            tabs->setCurrentIndex(p);
        tabs->setCurrentIndex(0);
        tabs->setGeometry(0, 0, 215, 263);
        dialog.show();
        // Renders the widget tree into a pixmap, which forces the painting without waiting for the
        // event loop.
        const QPixmap frame = dialog.grab();
        benchmark::DoNotOptimize(frame.isNull());
    }
}

StartupRatioReporter::StartupRatioReporter(std::string subject, std::string title, double aimRatio)
    : m_subject(std::move(subject)), m_title(std::move(title)), m_aim(aimRatio)
{}

// Times are stored in each run's own unit, so both benchmarks must be registered in microseconds
// for the printed "us" to hold.
void StartupRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.aggregate_name == "median" && !run.error_occurred) {
            m_medianUs[run.run_name.function_name] = run.GetAdjustedRealTime();
            m_medianCpuUs[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }
}

void StartupRatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    const auto subject = m_medianUs.find(m_subject);
    const auto bare = m_medianUs.find(kBare);
    // Either benchmark may be missing, for instance when a command-line filter leaves it out or
    // its run failed.
    if (subject == m_medianUs.end() || bare == m_medianUs.end() || bare->second <= 0) {
        std::printf("%s: not measured\n", m_title.c_str());
        return;
    }
    // A subject of 1200 us beside 1000 us gives 1.20, which is 80% of an aim of 1.5.
    const double ratio = subject->second / bare->second;
    std::printf("%s: %.0f us, bare Qt five-tab dialog %.0f us, ratio %.2f (aim %.2f, %.0f%% of it)\n", m_title.c_str(),
                subject->second, bare->second, ratio, m_aim, 100.0 * ratio / m_aim);
    // On a busy machine the processor time of the run itself is the steadier comparison.
    const double cpuSubject = m_medianCpuUs[m_subject];
    // Both maps are filled together, so the lookups above guarantee these entries exist. Only a
    // processor time of zero still has to be ruled out before dividing.
    const double cpuBare = m_medianCpuUs[kBare];
    if (cpuBare > 0)
        std::printf("  processor time: %.0f us beside %.0f us, ratio %.2f (aim %.2f, %.0f%% of it)\n", cpuSubject,
                    cpuBare, cpuSubject / cpuBare, m_aim, 100.0 * cpuSubject / cpuBare / m_aim);
}

} // namespace bench
