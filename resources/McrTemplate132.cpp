// Template 132, "MCR": the MAC control registers, one 32-bit word at a time, addressed in hexadecimal;
// "Read All" fills the borderless read-only output box below the buttons.
#include "resources/Controls.h"
#include "resources/McrTemplate132Ids.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD OUTPUT_BOX = ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL | WS_HSCROLL;

} // namespace

void RegisterMcrTemplate132()
{
    using namespace mcr_template132;

    fw::DialogTemplate t;
    t.id = IDD_MCR;
    t.caption = u"MCR";
    t.cx = 144;
    t.cy = 143;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"MCR_addr (hex):", 7, 6, 62, 10),
        Static(IDC_STATIC, u"MCR_Data (hex):", 7, 23, 60, 11),
        Edit(IDC_ADDRESS, 79, 5, 46, 13),
        Edit(IDC_DATA, 79, 20, 46, 13),
        PushButton(IDC_READ, u"Read", 7, 42, 30, 12),
        PushButton(IDC_SET, u"Set", 41, 42, 30, 12),
        PushButton(IDC_READ_ALL, u"Read All", 75, 42, 30, 12),
        Edit(IDC_OUTPUT, 3, 57, 133, 73, OUTPUT_BOX),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
