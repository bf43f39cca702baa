// The main dialog "SD WLAN Utility": the adapter list and its "OK" button, which the property sheet
// covers once an adapter is chosen.
#include "resources/Controls.h"
#include "resources/UtilityTemplate102Ids.h"

namespace resources {

void RegisterUtilityTemplate102()
{
    using namespace utility_template102;

    fw::DialogTemplate t;
    t.id = IDD_UTILITY_DIALOG;
    t.caption = u"SD WLAN Utility";
    t.cx = 143;
    t.cy = 175;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.exStyle = WS_EX_CAPTIONOKBTN;
    t.controls = {
        ComboBox(IDC_ADAPTER_LIST, 8, 7, 114, 54, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        PushButton(IDC_ADAPTER_OK, u"OK", 23, 44, 79, 23, WS_TABSTOP),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
