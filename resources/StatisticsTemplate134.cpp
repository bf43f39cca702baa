// Template 134, "Statistics": frame counters since the last reset and the throughput of the last polling
// interval. Every value box is read-only; the receive-CRC-success box and its label are created hidden.
#include "resources/Controls.h"
#include "resources/StatisticsTemplate134Ids.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD VALUE_BOX = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;

} // namespace

void RegisterStatisticsTemplate134()
{
    using namespace statistics_template134;

    fw::DialogTemplate t;
    t.id = IDD_STATISTICS;
    t.caption = u"Statistics";
    t.cx = 140;
    t.cy = 141;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_STATIC, u"Tx Success", 5, 6, 42, 11),
        Edit(IDC_TX_SUCCESS, 68, 4, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Tx Error", 5, 23, 42, 11),
        Edit(IDC_TX_ERROR, 68, 20, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Tx Throughput (Kbps)", 5, 36, 56, 17),
        Edit(IDC_TX_THROUGHPUT, 68, 37, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Rx Success", 5, 56, 59, 11),
        Edit(IDC_RX_SUCCESS, 68, 53, 61, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Rx CRC Error", 5, 72, 60, 11),
        Edit(IDC_RX_CRC_ERROR, 67, 70, 62, 14, VALUE_BOX),
        Static(IDC_STATIC, u"Rx Throughput (Kbps)", 5, 89, 57, 16),
        Edit(IDC_RX_THROUGHPUT, 67, 89, 62, 14, VALUE_BOX),
        Hidden(Static(IDC_STATIC, u"Rx CRC Success", 3, 109, 58, 11)),
        Hidden(Edit(IDC_RX_CRC_SUCCESS, 5, 120, 62, 14, VALUE_BOX)),
        PushButton(IDC_RESET, u"Reset", 87, 117, 32, 12),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
