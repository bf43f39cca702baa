// Dialog templates as data. Positions and sizes are in dialog units; the framework converts them to
// pixels with the base units of the "System" 8 font (4 horizontal units = kBaseUnitX pixels,
// 8 vertical units = kBaseUnitY pixels), times the user's scale. The resources register their templates
// once at start-up; dialogs and pages find them by identifier.
#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/win/CString.h"

#include <vector>

namespace fw {

enum class ControlKind {
    Static,      // SS_LEFT/SS_CENTER/SS_RIGHT text; SS_SUNKEN for a sunken field
    Picture,     // a bitmap resource (bitmapId), shown at its own size times the scale
    Edit,        // ES_MULTILINE, ES_READONLY, ES_UPPERCASE, ES_AUTOHSCROLL, WS_BORDER, WS_VSCROLL, WS_HSCROLL
    PushButton,  // BS_DEFPUSHBUTTON for the default button
    CheckBox,    // automatic check box
    RadioButton, // automatic radio button; WS_GROUP on the first button of a group
    GroupBox,
    ComboBox,    // CBS_DROPDOWNLIST or CBS_DROPDOWN, CBS_SORT, WS_VSCROLL; items = initial list
    ListView,    // LVS_REPORT, LVS_SINGLESEL, LVS_SHOWSELALWAYS, WS_BORDER
    ProgressBar, // PBS_SMOOTH, WS_BORDER
};

struct DlgControl {
    ControlKind kind = ControlKind::Static;
    int id = IDC_STATIC;
    CString text;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;            // kind styles and WS_BORDER, WS_VSCROLL, WS_HSCROLL, WS_GROUP, WS_TABSTOP, WS_DISABLED
    bool hidden = false;        // created without WS_VISIBLE
    std::vector<CString> items; // a combo box's initial list, in order
    UINT bitmapId = 0;          // Picture: the bitmap resource
};

// A control of the given kind at a place, in dialog units.
inline DlgControl MakeControl(ControlKind kind, int id, const CString& text, int x, int y, int cx, int cy,
                              DWORD style = 0)
{
    DlgControl c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = style;
    return c;
}

struct DialogTemplate {
    UINT id = 0;
    CString caption;
    int cx = 0; // dialog units
    int cy = 0;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU; // WS_CHILD for a property page
    DWORD exStyle = 0;                                // WS_EX_CAPTIONOKBTN: closing the window means IDOK
    CString fontName = u"System";
    int fontSize = 8;
    std::vector<DlgControl> controls; // in template (creation and tab) order
};

// Pixels per 4 horizontal and per 8 vertical dialog units at scale 1.
constexpr int kBaseUnitX = 7;
constexpr int kBaseUnitY = 14;

// Adds or replaces a template.
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
// The registered template, or null.
const DialogTemplate* FindDialogTemplate(UINT id);
void ClearDialogTemplates();

// The user's scale (1, 2, ...), applied to every dialog created afterwards.
void SetScale(int scale);
int GetScale();
// Dialog units to pixels at the current scale.
int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);

} // namespace fw
