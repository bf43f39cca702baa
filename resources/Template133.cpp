// Template 133, "EEPROM": the card's configuration EEPROM, one 16-bit word at a time, addressed in
// hexadecimal; "Read All" fills the borderless read-only output box, "From file" writes the words of a
// text file.
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD OUTPUT_BOX = ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL | WS_HSCROLL;

} // namespace

void RegisterTemplate133()
{
    fw::DialogTemplate t;
    t.id = 133;
    t.caption = u"EEPROM";
    t.cx = 142;
    t.cy = 145;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"EEP_Index(hex):", 4, 6, 62, 10),
        Static(IDC_STATIC, u"EEP_Data (hex):", 4, 23, 60, 11),
        Edit(1026, 76, 5, 46, 13),
        Edit(1027, 76, 20, 46, 13),
        PushButton(1018, u"Read", 4, 42, 30, 12),
        PushButton(1021, u"Set", 35, 42, 30, 12),
        PushButton(1022, u"Read All", 67, 42, 30, 12),
        PushButton(1029, u"From file", 99, 42, 35, 12),
        Edit(1028, 1, 58, 131, 73, OUTPUT_BOX),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
