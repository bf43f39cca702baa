// Template 134, "Statistics": frame counters since the last reset and the throughput of the last polling
// interval. Every value box is read-only; the receive-CRC-success box and its label are created hidden.
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD VALUE_BOX = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;

} // namespace

void RegisterTemplate134()
{
    fw::DialogTemplate t;
    t.id = 134;
    t.caption = u"Statistics";
    t.cx = 140;
    t.cy = 141;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"Tx Success", 5, 6, 42, 11),
        Edit(1030, 68, 4, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Tx Error", 5, 23, 42, 11),
        Edit(1031, 68, 20, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Tx Throughput (Kbps)", 5, 36, 56, 17),
        Edit(1007, 68, 37, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Rx Success", 5, 56, 59, 11),
        Edit(1033, 68, 53, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Rx CRC Error", 5, 72, 60, 11),
        Edit(1035, 67, 70, 62, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Rx Throughput (Kbps)", 5, 89, 57, 16),
        Edit(1036, 67, 89, 62, 14, VALUE_BOX),
        Hidden(Static(IDC_STATIC, u"Rx CRC Success", 3, 109, 58, 11)),
        Hidden(Edit(1034, 5, 120, 62, 14, VALUE_BOX)),
        PushButton(1037, u"Reset", 87, 117, 32, 12),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
