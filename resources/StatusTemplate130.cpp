// Template 130, "Status": the live link state. The profile name, the spare edit box and the "Config"
// button are hidden; the two progress bars become the signal and quality bars of the page.
#include "resources/Controls.h"
#include "resources/StatusTemplate130Ids.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD READ_ONLY = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;

} // namespace

void RegisterStatusTemplate130()
{
    using namespace status_template130;

    fw::DialogTemplate t;
    t.id = IDD_STATUS;
    t.caption = u"Status";
    t.cx = 135;
    t.cy = 152;
    t.style = WS_CHILD;
    t.controls = {
        Hidden(Static(IDC_STATIC, u"Profile", 5, 9, 25, 9)),
        Hidden(Edit(IDC_PROFILE, 34, 5, 40, 12, READ_ONLY)),
        Static(IDC_STATIC, u"SSID", 5, 23, 23, 10),
        Static(IDC_STATIC, u"Status", 5, 38, 26, 10),
        Static(IDC_STATIC, u"Type", 5, 52, 23, 11),
        Static(IDC_STATIC, u"Channel", 5, 67, 30, 9),
        Static(IDC_STATIC, u"Tx Rate", 71, 67, 26, 11),
        Static(IDC_STATIC, u"IP", 5, 81, 11, 10),
        Edit(IDC_SSID, 35, 20, 97, 13, READ_ONLY),
        Edit(IDC_STATUS, 35, 35, 97, 13, READ_ONLY),
        Edit(IDC_TYPE, 35, 50, 97, 13, READ_ONLY),
        Edit(IDC_CHANNEL, 35, 65, 26, 13, READ_ONLY),
        Edit(IDC_TX_RATE, 102, 65, 30, 13, READ_ONLY),
        Static(IDC_SIGNAL_LABEL, u"Signal", 4, 110, 20, 9),
        Static(IDC_QUALITY_LABEL, u"Quality", 3, 126, 23, 8),
        ProgressBar(IDC_SIGNAL_BAR, 35, 108, 70, 12, WS_BORDER),
        ProgressBar(IDC_QUALITY_BAR, 35, 124, 69, 12, WS_BORDER),
        Static(IDC_IP, u"", 35, 80, 96, 11, SS_LEFT | SS_SUNKEN),
        Static(IDC_STATIC, u"MAC", 5, 95, 20, 10),
        Static(IDC_MAC, u"", 35, 94, 95, 11, SS_LEFT | SS_SUNKEN),
        Hidden(PushButton(IDC_CONFIG, u"Config", 109, 126, 24, 12)),
        PushButton(IDC_SET_AP, u"Set AP", 108, 108, 24, 12),
        Hidden(Edit(IDC_SPARE, 79, 7, 44, 13)),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
