// The Linux miniport's costs. Aims: converting a 64-BSS scan dump to the survey list within 200 us; one
// Status page link refresh through the miniport over a replayed kernel within 1.2 times the same refresh
// on the simulated card, both medians of the same run.
#include "KernelMessages.h"
#include "adapter/CCardAdapter.h"
#include "bench/support/AimReporter.h"
#include "driver/base/Clock.h"
#include "driver/card/Scenario.h"
#include "driver/card/SimulatedCard.h"
#include "driver/linux/LinuxMiniport.h"
#include "driver/linux/Messages.h"
#include "driver/linux/Replay.h"
#include "pages/CConfig.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/ndis/Oids.h"
#include "platform/win/Prompt.h"
#include "resources/Resources.h"
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/TempStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kScanDumpAimNs = 200e3;
constexpr double kReplayAimRatio = 1.2;

void BM_ScanDumpOf64(benchmark::State& state)
{
    std::vector<driver::kernel::NetlinkMessage> dump;
    for (int i = 0; i < 64; ++i) {
        nlbuild::Bss bss = nlbuild::NewBss({0x00, 0x11, 0x22, 0x33, 0x44, static_cast<std::uint8_t>(i)},
                                           nlbuild::Elements("network-" + std::to_string(i),
                                                             {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30,
                                                              0x48}));
        bss.signalMbm = -4000 - 50 * i;
        bss.frequencyMhz = 2412 + 5 * static_cast<std::uint32_t>(i % 13);
        dump.push_back(nlbuild::ScanReply(bss));
    }
    std::vector<std::uint8_t> list(ndis::BSSID_LIST_LENGTH);
    for (auto _ : state) {
        std::vector<driver::kernel::ScanEntry> entries;
        entries.reserve(dump.size());
        for (const auto& message : dump)
            if (auto entry = driver::kernel::ParseScanEntry(driver::kernel::GenericAttributes(message)))
                entries.push_back(std::move(*entry));
        driver::kernel::PutBssidList(list, entries);
        benchmark::DoNotOptimize(list.data());
    }
    if (list[0] != 64)
        state.SkipWithError("the list did not count the 64 networks");
}

// The Status page active on `binding`, served in process by `miniport`.
struct StatusSetup {
    StatusSetup(const char16_t* binding, std::shared_ptr<driver::Miniport> miniport)
        : driver{{{binding, std::move(miniport)}}}, adapter{binding}
    {
        resources::RegisterAll();
        page.Attach(&adapter, nullptr);
        page.m_strAdapterName = binding;
        sheet.AddPage(&page);
        sheet.Create();
    }
    ~StatusSetup() { sheet.DestroyWindow(); }

    // between: what passes from one refresh to the next.
    void Refresh(benchmark::State& state, const std::function<void()>& between = {})
    {
        for (auto _ : state) {
            page.SendMessage(WM_TIMER, CConfig::LINK_TIMER);
            if (between)
                between();
        }
        CString status;
        page.GetDlgItemText(resources::status_template130::IDC_STATUS, status);
        if (status.Find(u"Connected: ") != 0)
            state.SkipWithError("the link refresh did not show a connected link");
    }

    test::TempStore store;
    win::PromptRecorder prompts;
    fw::VirtualLoop loop;
    test::InProcessDriver driver;
    CCardAdapter adapter;
    CConfig page;
    CPropertySheet sheet;
};

void BM_StatusRefreshSimulatedCard(benchmark::State& state)
{
    driver::SimulatedCardOptions options;
    options.useStore = false;
    options.announcePresence = false;
    auto card = std::make_shared<driver::SimulatedCard>(driver::DefaultScenario().value(),
                                                        std::make_shared<driver::ManualClock>(), options);
    card->Poll();
    StatusSetup setup(u"WRX50401", card);
    setup.Refresh(state);
}

void BM_StatusRefreshReplayedKernel(benchmark::State& state)
{
    auto loaded = driver::kernel::ReplayPort::Load(WLAN_RECORDINGS_DIR "/associated-laptop.jsonl");
    if (!loaded.port) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    auto nl80211 = std::make_shared<driver::kernel::Nl80211>(loaded.port);
    const auto interfaces = nl80211->Interfaces();
    if (interfaces.value.empty()) {
        state.SkipWithError("the recording lists no interface");
        return;
    }
    // Each refresh comes a link-timer period after the last, so each one asks the kernel anew.
    auto clock = std::make_shared<driver::ManualClock>();
    driver::kernel::LinuxMiniportHooks hooks;
    hooks.clock = clock;
    auto miniport = std::make_shared<driver::kernel::LinuxMiniport>(nl80211, interfaces.value.front(), hooks);
    StatusSetup setup(u"wlan0", miniport);
    setup.Refresh(state, [&] { clock->Advance(CConfig::LINK_PERIOD); });
}

BENCHMARK(BM_ScanDumpOf64)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StatusRefreshSimulatedCard)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StatusRefreshReplayedKernel)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithSummary(argc, argv, [](const bench::MedianReporter& times) {
        const double dump = times.Nanoseconds("BM_ScanDumpOf64");
        const double simulated = times.Nanoseconds("BM_StatusRefreshSimulatedCard");
        const double replayed = times.Nanoseconds("BM_StatusRefreshReplayedKernel");
        if (dump > 0)
            std::printf(
                "64-BSS scan dump to the survey list: %8.1f us  aim %6.1f us             ratio %.2f (aim <= 1)\n",
                dump / 1e3, kScanDumpAimNs / 1e3, dump / kScanDumpAimNs);
        if (simulated > 0 && replayed > 0)
            std::printf("Status refresh on a replayed kernel: %8.1f us  limit %6.1f us (simulated card)  ratio %.2f "
                        "(aim <= %.1f)\n",
                        replayed / 1e3, simulated / 1e3, replayed / simulated, kReplayAimRatio);
    });
}
