// The scan's progress dialog "Processing ...": no buttons and no close box, the user can only wait.
#include "resources/Controls.h"

namespace resources {

void RegisterTemplate139()
{
    fw::DialogTemplate t;
    t.id = 139;
    t.caption = u"Processing ...";
    t.cx = 182;
    t.cy = 50;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.controls = {
        Static(1049, u"Static", 139, 20, 30, 13, SS_LEFT),
        ProgressBar(1050, 11, 20, 112, 9, WS_BORDER | PBS_SMOOTH),
    };
    fw::RegisterDialogTemplate(std::move(t));
}

} // namespace resources
