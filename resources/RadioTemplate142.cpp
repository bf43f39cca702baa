// Template 142, "Radio": the software radio switch and the power-saving choice. The channel list and its
// label are created hidden: the channel is kept as a driver parameter but not offered on this page.
#include "resources/Controls.h"
#include "resources/RadioTemplate142Ids.h"

#include <utility>
#include <vector>

namespace resources {
namespace {

constexpr DWORD DROP_DOWN_LIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

} // namespace

void RegisterRadioTemplate142()
{
    using namespace radio_template142;

    fw::DialogTemplate t;
    t.id = IDD_RADIO;
    t.caption = u"Radio";
    t.cx = 145;
    t.cy = 117;
    t.style = WS_CHILD;
    t.controls = {
        Static(IDC_RADIO_LABEL, u"S/W Radio:", 7, 17, 38, 10),
        Hidden(Static(IDC_STATIC, u"Channel:", 7, 35, 39, 8)),
        Static(IDC_STATIC, u"Power Saving:", 7, 56, 52, 8),
        RadioButton(IDC_RADIO_OFF, u"Off", 64, 16, 24, 11, WS_GROUP | WS_TABSTOP),
        RadioButton(IDC_RADIO_ON, u"On", 92, 13, 22, 16, 0),
        Hidden(WithItems(ComboBox(IDC_CHANNEL, 64, 35, 64, 75, DROP_DOWN_LIST | WS_GROUP),
                         {u"1   (2412 MHz)", u"2   (2417 MHz)", u"3   (2422 MHz)", u"4   (2427 MHz)", u"5   (2432 MHz)",
                          u"6   (2437 MHz)", u"7   (2442 MHz)", u"8   (2447 MHz)", u"9   (2452 MHz)", u"10 (2457 MHz)",
                          u"11 (2462 MHz)", u"12 (2467 MHz)", u"13 (2472 MHz)"})),
        WithItems(ComboBox(IDC_POWER_SAVING, 64, 55, 65, 55, DROP_DOWN_LIST),
                  {u"Disable", u"Enable (Max)", u"Enable (Fast)"}),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
