// Template 130, "Status": the live link state. The profile name, the spare edit box and the "Config"
// button are hidden; the two progress bars become the signal and quality bars of the page.
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD READ_ONLY = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;

} // namespace

void RegisterTemplate130()
{
    fw::DialogTemplate t;
    t.id = 130;
    t.caption = u"Status";
    t.cx = 135;
    t.cy = 152;
    t.style = WS_CHILD;
    t.controls = {
        Hidden(Static(IDC_STATIC, u"Profile", 5, 9, 25, 9)),
        Hidden(Edit(1002, 34, 5, 40, 12, READ_ONLY)),
        Static(IDC_STATIC, u"SSID", 5, 23, 23, 10),
        Static(IDC_STATIC, u"Status", 5, 38, 26, 10),
        Static(IDC_STATIC, u"Type", 5, 52, 23, 11),
        Static(IDC_STATIC, u"Channel", 5, 67, 30, 9),
        Static(IDC_STATIC, u"Tx Rate", 71, 67, 26, 11),
        Static(IDC_STATIC, u"IP", 5, 81, 11, 10),
        Edit(1003, 35, 20, 97, 13, READ_ONLY),
        Edit(1004, 35, 35, 97, 13, READ_ONLY),
        Edit(1005, 35, 50, 97, 13, READ_ONLY),
        Edit(1006, 35, 65, 26, 13, READ_ONLY),
        Edit(1007, 102, 65, 30, 13, READ_ONLY),
        Static(1009, u"Signal", 4, 110, 20, 9),
        Static(1010, u"Quality", 3, 126, 23, 8),
        ProgressBar(1011, 35, 108, 70, 12, WS_BORDER),
        ProgressBar(1012, 35, 124, 69, 12, WS_BORDER),
        Static(1014, u"", 35, 80, 96, 11, SS_LEFT | SS_SUNKEN),
        Static(IDC_STATIC, u"MAC", 5, 95, 20, 10),
        Static(1013, u"", 35, 94, 95, 11, SS_LEFT | SS_SUNKEN),
        Hidden(PushButton(1015, u"Config", 109, 126, 24, 12)),
        PushButton(1016, u"Set AP", 108, 108, 24, 12),
        Hidden(Edit(1008, 79, 7, 44, 13)),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
