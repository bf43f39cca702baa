// What one fill of the Site Survey list costs with 32 networks: delete the rows, format and insert 32 rows
// of seven cells, size the seven columns to their cells and headers. The list is read once from a
// scripted card through Rescan (on the virtual clock, so the progress dialog's wait costs nothing); the
// fill is then timed on its own. The aim is 5 ms a fill.
#include "pages/CScanResult.h"

#include "adapter/CCardAdapter.h"
#include "bench/support/AimReporter.h"
#include "platform/framework/Automation.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "platform/win/Prompt.h"
#include "resources/Resources.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TempStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kAimMs = 5.0;
constexpr char16_t kBinding[] = u"WLAN1";
using namespace resources::site_survey_template135;

// 32 networks with full-length names and eight rates each: the widest rows the list can get.
test::Bytes FullScanList()
{
    test::Bytes list(ndis::BSSID_LIST_LENGTH, 0);
    ndis::put_le32(list, 0, static_cast<std::uint32_t>(ndis::BSSID_LIST_MAX_RECORDS));
    for (std::size_t k = 0; k < ndis::BSSID_LIST_MAX_RECORDS; ++k) {
        const std::size_t at = 4 + k * ndis::BSSID_RECORD_LENGTH;
        list[at + 4] = 0x00;
        list[at + 9] = static_cast<std::uint8_t>(k);
        const std::string ssid = "Network-" + std::to_string(k) + std::string(24, 'x');
        std::copy_n(ssid.begin(), 32, list.begin() + static_cast<std::ptrdiff_t>(at + 16));
        ndis::put_le32(list, at + 48, static_cast<std::uint32_t>(k % 2));
        ndis::put_le32(list, at + 52, static_cast<std::uint32_t>(-40 - static_cast<int>(k)));
        ndis::put_le32(list, at + 72, 2412000 + 5000 * static_cast<std::uint32_t>(k % 13));
        ndis::put_le32(list, at + 92, static_cast<std::uint32_t>(k % 3));
        const std::uint8_t rates[8] = {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24};
        std::copy_n(rates, 8, list.begin() + static_cast<std::ptrdiff_t>(at + 96));
    }
    return list;
}

void BM_SurveyFill32(benchmark::State& state)
{
    test::TempStore store;
    win::PromptRecorder prompts;
    auto card = std::make_shared<test::ScriptedMiniport>();
    card->Answer(ndis::OID_PRIV_BSSID_LIST, FullScanList());
    test::InProcessDriver driver({{kBinding, card}});
    CCardAdapter adapter(kBinding);
    fw::VirtualLoop loop;
    resources::RegisterAll();

    CScanResult page;
    CPropertySheet sheet;
    page.Attach(&adapter, nullptr);
    sheet.AddPage(&page);
    if (!sheet.Create() || !fw::automation::Click(&page, IDC_RESCAN)) {
        state.SkipWithError("the page did not open or rescan");
        return;
    }
    if (fw::automation::Control(&page, IDC_NETWORKS).rows.size() != ndis::BSSID_LIST_MAX_RECORDS) {
        state.SkipWithError("the scan list was not shown");
        return;
    }
    for (auto _ : state)
        page.FillNetworkList();
    sheet.DestroyWindow();
    bench::ReportAim(state, kAimMs / 1e3);
}

BENCHMARK(BM_SurveyFill32)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunAgainstAims(argc, argv, {{"BM_SurveyFill32", kAimMs / 1e3}});
}
