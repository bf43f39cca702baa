// Template 135, "Site Survey": the networks list with its "&Rescan" button. The profiles list and its
// three buttons are kept in the template but hidden: this utility manages no profiles on the page.
#include "resources/Controls.h"
#include "resources/SiteSurveyTemplate135Ids.h"

#include <utility>

namespace resources {

void RegisterSiteSurveyTemplate135()
{
    using namespace site_survey_template135;

    fw::DialogTemplate t;
    t.id = IDD_SITE_SURVEY;
    t.caption = u"Site Survey";
    t.cx = 148;
    t.cy = 143;
    t.style = WS_CHILD;
    t.controls = {
        ListView(IDC_NETWORKS, 2, 16, 132, 124, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP),
        Static(IDC_STATIC, u"Available Networks", 5, 3, 67, 11),
        PushButton(IDC_RESCAN, u"&Rescan", 92, 3, 38, 11),
        Static(IDC_STATIC, u"Profiles", 5, 75, 68, 9),
        Hidden(ListView(IDC_PROFILES, 4, 87, 93, 46, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP)),
        Hidden(PushButton(IDC_NEW, u"New", 99, 85, 30, 14)),
        Hidden(PushButton(IDC_DELETE, u"Delete", 99, 104, 33, 15)),
        Hidden(PushButton(IDC_EDIT, u"Edit", 100, 123, 29, 16)),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
