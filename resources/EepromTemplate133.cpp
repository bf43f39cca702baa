// Template 133, "EEPROM": the card's configuration EEPROM, one 16-bit word at a time, addressed in
// hexadecimal; "Read All" fills the borderless read-only output box, "From file" writes the words of a
// text file.
#include "resources/Controls.h"
#include "resources/EepromTemplate133Ids.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD OUTPUT_BOX = ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL | WS_HSCROLL;

} // namespace

void RegisterEepromTemplate133()
{
    using namespace eeprom_template133;

    fw::DialogTemplate t;
    t.id = IDD_EEPROM;
    t.caption = u"EEPROM";
    t.cx = 142;
    t.cy = 145;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"EEP_Index(hex):", 4, 6, 62, 10),
        Static(IDC_STATIC, u"EEP_Data (hex):", 4, 23, 60, 11),
        Edit(IDC_INDEX, 76, 5, 46, 13),
        Edit(IDC_DATA, 76, 20, 46, 13),
        PushButton(IDC_READ, u"Read", 4, 42, 30, 12),
        PushButton(IDC_SET, u"Set", 35, 42, 30, 12),
        PushButton(IDC_READ_ALL, u"Read All", 67, 42, 30, 12),
        PushButton(IDC_FROM_FILE, u"From file", 99, 42, 35, 12),
        Edit(IDC_OUTPUT, 1, 58, 131, 73, OUTPUT_BOX),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
