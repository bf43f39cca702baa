// The scan's progress dialog "Processing ...": no buttons and no close box, the user can only wait.
#include "resources/Controls.h"
#include "resources/ProgressTemplate139Ids.h"

namespace resources {

void RegisterProgressTemplate139()
{
    using namespace progress_template139;

    fw::DialogTemplate t;
    t.id = IDD_PROGRESS_MSG;
    t.caption = u"Processing ...";
    t.cx = 182;
    t.cy = 50;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.controls = {
        Static(IDC_PROGRESS_TEXT, u"Static", 139, 20, 30, 13, SS_LEFT),
        ProgressBar(IDC_PROGRESS_BAR, 11, 20, 112, 9, WS_BORDER | PBS_SMOOTH),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
