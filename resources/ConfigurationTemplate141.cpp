// Template 141, "Configuration": a connection setting (profile name, network type, SSID, channel, desired
// rate, hidden SSID) and "Apply", which sends it to the card. The three lists are drop-downs with an edit
// field; the dialog fills them when it opens.
#include "resources/ConfigurationTemplate141Ids.h"
#include "resources/Controls.h"

#include <utility>

namespace resources {
namespace {

constexpr DWORD TEXT_BOX = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD LIST = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;

} // namespace

void RegisterConfigurationTemplate141()
{
    using namespace configuration_template141;

    fw::DialogTemplate t;
    t.id = IDD_CONFIGURATION;
    t.caption = u"Configuration";
    t.cx = 141;
    t.cy = 151;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.controls = {
        Static(IDC_STATIC, u"Profile Name:", 8, 12, 44, 9),
        Static(IDC_STATIC, u"Network Type:", 7, 24, 52, 9),
        Static(IDC_STATIC, u"SSID:", 8, 34, 44, 9),
        Static(IDC_STATIC, u"Channel:", 7, 51, 44, 9),
        Static(IDC_STATIC, u"Desired Rate:", 7, 65, 44, 9),
        Edit(IDC_PROFILE_NAME, 62, 9, 67, 12, TEXT_BOX),
        Edit(IDC_SSID, 62, 36, 67, 12, TEXT_BOX),
        ComboBox(IDC_NETWORK_TYPE, 61, 23, 69, 86, LIST),
        ComboBox(IDC_CHANNEL, 61, 50, 70, 84, LIST),
        ComboBox(IDC_DESIRED_RATE, 61, 66, 70, 61, LIST),
        CheckBox(IDC_HIDDEN_SSID, u"Hidden SSID Enable", 13, 79, 103, 12),
        PushButton(IDC_APPLY, u"Apply", 15, 104, 37, 14),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
