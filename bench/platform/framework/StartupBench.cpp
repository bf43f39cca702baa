// Start-up to the first painted frame, headless. The framework side builds a main dialog from its
// template, creates a child property sheet of five pages and activates pages 0 to 3 and then 0 again
// (four page windows exist), shows it and renders it once; two self-painting bars on the first page
// paint through memory contexts and block copies. The bare side builds the same widgets directly: a
// dialog with a five-tab QTabWidget and the same controls on the first four tabs, shown and rendered
// once. The summary prints both medians and their ratio beside the aim of 1.5.
#include "bench/support/BareQtStartup.h"
#include "platform/framework/Afx.h"
#include "platform/framework/Automation.h"
#include "platform/framework/VirtualLoop.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace {

constexpr double kAimRatio = 1.5;
constexpr UINT kMainTemplate = 102;
constexpr UINT kPageTemplates[] = {130, 134, 135, 142, 129};
constexpr const char16_t* kCaptions[] = {u"Status", u"Statistics", u"Site Survey", u"Radio", u"About"};

using fw::ControlKind;

fw::DlgControl Control(ControlKind kind, int id, int index, DWORD style = 0)
{
    fw::DlgControl c;
    c.kind = kind;
    c.id = id;
    c.text = u"Label";
    c.x = 4 + (index % 2) * 66;
    c.y = 4 + (index / 2) * 13;
    c.cx = 60;
    c.cy = 11;
    c.style = style;
    return c;
}

std::vector<fw::DlgControl> PageControls(const bench::ControlMix& mix)
{
    std::vector<fw::DlgControl> controls;
    int id = 1000;
    auto add = [&](int count, ControlKind kind, DWORD style) {
        for (int i = 0; i < count; ++i)
            controls.push_back(Control(kind, id++, static_cast<int>(controls.size()), style));
    };
    add(mix.statics, ControlKind::Static, SS_LEFT);
    add(mix.edits, ControlKind::Edit, ES_READONLY | WS_BORDER);
    add(mix.buttons, ControlKind::PushButton, 0);
    add(mix.combos, ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_VSCROLL);
    add(mix.bars, ControlKind::ProgressBar, WS_BORDER);
    add(mix.lists, ControlKind::ListView, LVS_REPORT | WS_BORDER);
    return controls;
}

void RegisterTemplates()
{
    fw::DialogTemplate main;
    main.id = kMainTemplate;
    main.caption = u"SD WLAN Utility";
    main.cx = 143;
    main.cy = 175;
    main.exStyle = WS_EX_CAPTIONOKBTN;
    main.controls = {Control(ControlKind::ComboBox, 1000, 0, CBS_DROPDOWNLIST | CBS_SORT),
                     Control(ControlKind::PushButton, 1001, 2)};
    fw::RegisterDialogTemplate(main);
    for (int p = 0; p < 5; ++p) {
        fw::DialogTemplate page;
        page.id = kPageTemplates[p];
        page.caption = kCaptions[p];
        page.cx = 140;
        page.cy = 150;
        page.style = WS_CHILD;
        page.controls = PageControls(bench::kPageMixes[p]);
        fw::RegisterDialogTemplate(page);
    }
}

// A bar that paints a gradient through an off-screen bitmap, as the Status page's bars do.
class CGradientBar : public CProgressCtrl {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
        CBitmap* old = memory.SelectObject(&bitmap);
        const int bands = 238;
        for (int i = 0; i < bands; ++i) {
            CBrush brush;
            brush.CreateSolidBrush(RGB(175 - i * 175 / bands, 238 - i, 238 + i * 17 / bands));
            CRect band(i * client.Width() / bands, 0, (i + 1) * client.Width() / bands, client.Height() + 1);
            memory.FillRect(&band, &brush);
        }
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(u"50 %", &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGradientBar, CProgressCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CBenchPage : public CPropertyPage {
public:
    explicit CBenchPage(UINT templateId, bool bars = false) : CPropertyPage(templateId), m_bars(bars) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CPropertyPage::DoDataExchange(pDX);
        if (m_bars) {
            DDX_Control(pDX, 1020, m_signal);
            DDX_Control(pDX, 1021, m_quality);
        }
        DDX_Text(pDX, 1000, m_text);
    }

private:
    bool m_bars;
    CString m_text{u"Label"};
    CGradientBar m_signal;
    CGradientBar m_quality;
};

class CBenchMain : public CDialog {
public:
    CBenchMain() : CDialog(kMainTemplate) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CenterWindow();
        for (CBenchPage& page : m_pages)
            m_sheet.AddPage(&page);
        m_sheet.Create(this, WS_CHILD | WS_VISIBLE, 0);
        for (int i = 0; i < 4; ++i)
            m_sheet.SetActivePage(i);
        m_sheet.SetActivePage(0);
        return TRUE;
    }

private:
    CPropertySheet m_sheet;
    CBenchPage m_pages[5] = {CBenchPage(130, true), CBenchPage(134), CBenchPage(135), CBenchPage(142), CBenchPage(129)};
};

void BM_FrameworkStartup(benchmark::State& state)
{
    fw::VirtualLoop loop;
    for (auto _ : state) {
        CBenchMain dlg;
        dlg.Create(kMainTemplate);
        dlg.ShowWindow(SW_SHOW);
        benchmark::DoNotOptimize(fw::automation::Render(&dlg));
        dlg.DestroyWindow();
    }
}

void BM_BareQtStartup(benchmark::State& state)
{
    bench::BareQtStartup(state);
}

BENCHMARK(BM_FrameworkStartup)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQtStartup)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterTemplates();
    benchmark::Initialize(&argc, argv);
    bench::StartupRatioReporter reporter("BM_FrameworkStartup", "framework start-up to first frame", kAimRatio);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
