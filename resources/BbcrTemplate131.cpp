// Template 131, "BBCR": the baseband control registers, one byte at a time. The index is decimal, the
// data hexadecimal; "Read All" fills the borderless read-only output box below the buttons.
#include "resources/BbcrTemplate131Ids.h"
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD OUTPUT_BOX = ES_MULTILINE | ES_READONLY | ES_UPPERCASE | WS_VSCROLL;

} // namespace

void RegisterBbcrTemplate131()
{
    using namespace bbcr_template131;

    fw::DialogTemplate t;
    t.id = IDD_BBCR;
    t.caption = u"BBCR";
    t.cx = 140;
    t.cy = 146;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"CR_index (dec):", 7, 6, 53, 10),
        Static(IDC_STATIC, u"CR_Data (hex):", 7, 23, 53, 11),
        Edit(IDC_INDEX, 68, 5, 46, 13),
        Edit(IDC_DATA, 68, 21, 46, 13),
        PushButton(IDC_READ, u"Read", 7, 42, 30, 12),
        PushButton(IDC_SET, u"Set", 41, 42, 30, 12),
        PushButton(IDC_READ_ALL, u"Read All", 75, 42, 30, 12),
        Edit(IDC_OUTPUT, 8, 61, 126, 73, OUTPUT_BOX),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
