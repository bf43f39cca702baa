// Template 132, "MCR": the MAC control registers, one 32-bit word at a time, addressed in hexadecimal;
// "Read All" fills the borderless read-only output box below the buttons.
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD OUTPUT_BOX = ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL | WS_HSCROLL;

} // namespace

void RegisterTemplate132()
{
    fw::DialogTemplate t;
    t.id = 132;
    t.caption = u"MCR";
    t.cx = 144;
    t.cy = 143;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"MCR_addr (hex):", 7, 6, 62, 10),
        Static(IDC_STATIC, u"MCR_Data (hex):", 7, 23, 60, 11),
        Edit(1023, 79, 5, 46, 13),
        Edit(1024, 79, 20, 46, 13),
        PushButton(1018, u"Read", 7, 42, 30, 12),
        PushButton(1021, u"Set", 41, 42, 30, 12),
        PushButton(1022, u"Read All", 75, 42, 30, 12),
        Edit(1025, 3, 57, 133, 73, OUTPUT_BOX),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
