// Template 131, "BBCR": the baseband control registers, one byte at a time. The index is decimal, the
// data hexadecimal; "Read All" fills the borderless read-only output box below the buttons.
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD OUTPUT_BOX = ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL;

} // namespace

void RegisterTemplate131()
{
    fw::DialogTemplate t;
    t.id = 131;
    t.caption = u"BBCR";
    t.cx = 140;
    t.cy = 146;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"CR_index (dec):", 7, 6, 53, 10),
        Static(IDC_STATIC, u"CR_Data (hex):", 7, 23, 53, 11),
        Edit(1016, 68, 5, 46, 13),
        Edit(1017, 68, 21, 46, 13),
        PushButton(1018, u"Read", 7, 42, 30, 12),
        PushButton(1021, u"Set", 41, 42, 30, 12),
        PushButton(1022, u"Read All", 75, 42, 30, 12),
        Edit(1020, 8, 61, 126, 73, OUTPUT_BOX),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
