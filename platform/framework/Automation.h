// Automation: what a script or an end-to-end test reads of the windows, and the user's actions, done as
// a user would do them (a disabled or hidden control does nothing; a choice or typing sends the
// notification that code-set values do not).
#pragma once

#include "platform/framework/Image.h"
#include "platform/framework/Rect.h"
#include "platform/win/CString.h"

#include <string>
#include <vector>

class CWnd;
class CPropertySheet;

namespace fw::automation {

struct ControlState {
    int id = IDC_STATIC;
    CString kind; // "static", "picture", "edit", "button", "checkbox", "radio", "groupbox",
                  // "combobox", "listview", "progress", "sheet", "page", "dialog"
    CString text; // window text (an edit's content, a combo box's edit field or selection)
    bool enabled = true;
    bool visible = true;                    // own style and all parents
    std::vector<CString> items;             // combo box entries
    int selection = -1;                     // combo box: selected index; list view: first selected row
    int checked = -1;                       // check box and radio button: 0 or 1; -1 for other kinds
    int position = -1;                      // progress bar position; -1 for other kinds
    CRect rect;                             // pixels in the parent's client area
    CRect windowRect;                       // pixels in the top-level window's client area
    std::vector<CString> columns;           // list view header texts
    std::vector<std::vector<CString>> rows; // list view cell texts
};

// Top-level windows that exist, topmost (most recently created or activated) last.
std::vector<CWnd*> TopLevelWindows();
CWnd* TopmostWindow();
CString Caption(CWnd* window);
// The property sheet among window's children (or window itself), or null.
CPropertySheet* FindSheet(CWnd* window);
// The active page of the sheet in window, or null; its caption (empty when there is none).
CWnd* ActivePage(CWnd* window);
CString ActivePageCaption(CWnd* window);
// The tab captions of the sheet in window, in tab order.
std::vector<CString> TabCaptions(CWnd* window);
// The controls of window (its direct children), in creation order.
std::vector<ControlState> Controls(CWnd* window);
ControlState Control(CWnd* window, int id);

// User actions on the control id of window. Each returns false when the control is missing, disabled,
// hidden or of the wrong kind, and then does nothing.
bool SelectTab(CWnd* window, int index);
bool Click(CWnd* window, int id);
bool ChooseComboIndex(CWnd* window, int id, int index);
// Replaces the text of an edit box (or a drop-down combo box's edit field) as typed, sending EN_CHANGE
// (CBN_EDITCHANGE); read-only boxes refuse.
bool TypeText(CWnd* window, int id, const CString& text);
bool SelectListRow(CWnd* window, int id, int row);
bool DoubleClickListRow(CWnd* window, int id, int row);
// The user closes window with its caption button: IDOK for a window with the caption "ok" button
// (WS_EX_CAPTIONOKBTN), IDCANCEL for one with a close box; nothing for one without either.
bool CloseWindow(CWnd* window);

// Renders window (with its children) now; false when it cannot be rendered or written.
Image Grab(CWnd* window);
// Renders window (with its children) now, as its first frame on a screen would be, and keeps nothing;
// false when there is no window.
bool Render(CWnd* window);
bool SavePng(CWnd* window, const std::string& path);
// The pixels of the last paint of a window that paints itself (ON_WM_PAINT); null before its first paint.
Image LastPaint(CWnd* window);
// Makes window paint now (a self-painting window runs its WM_PAINT handler).
void PaintNow(CWnd* window);

} // namespace fw::automation
