// How long the Status page takes for what it does every few seconds. Aims: one link refresh (nine
// requests to an in-process card, the fields and the bars updated) within 100 us; one paint of a level
// bar at scale 2 (gradient, off-screen copy, percentage) within 300 us. Each benchmark reports the median
// of its repetitions and "aim_ratio" = median time / aim; a summary line per benchmark follows the table.
#include "adapter/CCardAdapter.h"
#include "bench/support/AimReporter.h"
#include "pages/CConfig.h"
#include "pages/CLevelBar.h"
#include "platform/framework/Automation.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/win/Prompt.h"
#include "resources/Resources.h"
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/CardRecords.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/TempStore.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

const std::map<std::string, double> kAimSeconds = {
    {"BM_StatusLinkRefresh", 100e-6},
    {"BM_LevelBarPaintScale2", 300e-6},
};

using bench::ReportAim;
using namespace resources::status_template130;

// A connected card, its in-process driver, a temporary store and the Status page active in a sheet.
struct StatusSetup {
    StatusSetup()
    {
        resources::RegisterAll();
        test::AnswerConnectedCard(*card);
        page.Attach(&adapter, nullptr);
        page.m_strAdapterName = u"WLAN1";
        sheet.AddPage(&page);
        sheet.Create();
        card->ClearRequests();
    }
    ~StatusSetup() { sheet.DestroyWindow(); }

    test::TempStore store;
    win::PromptRecorder prompts;
    fw::VirtualLoop loop;
    std::shared_ptr<test::ScriptedMiniport> card = std::make_shared<test::ScriptedMiniport>();
    test::InProcessDriver driver{{{u"WLAN1", card}}};
    CCardAdapter adapter{u"WLAN1"};
    CConfig page;
    CPropertySheet sheet;
};

void BM_StatusLinkRefresh(benchmark::State& state)
{
    StatusSetup setup;
    for (auto _ : state) {
        setup.page.SendMessage(WM_TIMER, CConfig::LINK_TIMER);
        // The scripted card keeps every request; forget them so memory stays flat.
        if ((state.iterations() & 1023) == 0)
            setup.card->ClearRequests();
    }
    CString status;
    setup.page.GetDlgItemText(IDC_STATUS, status);
    if (status != CString(u"Connected: 00-0A-1B-2C-3D-4E"))
        state.SkipWithError("the link refresh did not show the connected link");
    ReportAim(state, kAimSeconds.at("BM_StatusLinkRefresh"));
}

// The Status page's signal bar at scale 2: 105 x 18 pixels times two.
void BM_LevelBarPaintScale2(benchmark::State& state)
{
    fw::VirtualLoop loop;
    fw::SetScale(2);
    fw::DialogTemplate t;
    t.id = 60003;
    t.caption = u"Bar";
    t.cx = 100;
    t.cy = 40;
    fw::DlgControl control;
    control.kind = fw::ControlKind::ProgressBar;
    control.id = IDC_SIGNAL_BAR;
    control.x = 35;
    control.y = 8;
    control.cx = 70;
    control.cy = 12;
    control.style = WS_BORDER;
    t.controls.push_back(control);
    fw::RegisterDialogTemplate(t);
    CDialog host;
    host.Create(t.id);
    CLevelBar bar;
    bar.SubclassDlgItem(IDC_SIGNAL_BAR, &host);
    bar.SetRange(0, 100);
    bar.SetStartColor(RGB(175, 238, 238));
    bar.SetEndColor(RGB(0, 0, 255));
    bar.ShowPercent(TRUE);
    bar.SetPos(77);
    for (auto _ : state)
        fw::automation::PaintNow(&bar);
    if (fw::automation::LastPaint(&bar).width != fw::DluToPixelsX(70))
        state.SkipWithError("the bar was not painted at its size");
    host.DestroyWindow();
    fw::SetScale(1);
    ReportAim(state, kAimSeconds.at("BM_LevelBarPaintScale2"));
}

BENCHMARK(BM_StatusLinkRefresh)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelBarPaintScale2)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunAgainstAims(argc, argv, kAimSeconds);
}
