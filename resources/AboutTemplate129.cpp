// Template 129, "About": the driver and utility versions, the vendor line and the picture. The "Link"
// group and its two buttons are created hidden; nothing shows them.
#include "resources/AboutTemplate129Ids.h"
#include "resources/Bitmap136Ids.h"
#include "resources/Controls.h"

#include <utility>

namespace resources {

void RegisterAboutTemplate129()
{
    using namespace about_template129;

    fw::DialogTemplate t;
    t.id = IDD_ABOUT;
    t.caption = u"About";
    t.cx = 150;
    t.cy = 149;
    t.style = WS_CHILD;
    t.controls = {
        GroupBox(u"Version", 7, 6, 118, 42),
        Static(IDC_STATIC, u"Driver:", 13, 16, 24, 9),
        Static(IDC_DRIVER_VERSION, u"Static", 48, 16, 58, 10),
        Static(IDC_STATIC, u"Utility:", 13, 32, 21, 10),
        Static(IDC_UTILITY_VERSION, u"Static", 48, 32, 57, 9),
        Static(IDC_VENDOR, u"SD Wireless LAN Card 802.11b", 15, 62, 113, 10),
        Picture(IDB_ABOUT_PICTURE, 16, 92, 117, 38),
        Hidden(GroupBox(u"Link", 7, 48, 118, 42)),
        Hidden(PushButton(IDC_WEB_LINK, u"www.example.com", 11, 59, 109, 11)),
        Hidden(PushButton(IDC_MAIL_LINK, u"support@example.com", 11, 72, 109, 11)),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
