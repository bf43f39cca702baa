/*
 * Reads the state of framework windows as plain values and plays user actions on them. Queries
 * given a CWnd first turn it into its live Window through WindowOf, and give an empty, null or
 * false result when there is none. Actions on a control go through ActOnControl, which checks that
 * the control can be reached and that the action applies; choosing a tab and closing a window make
 * their own checks. The actions run inside UserAction, which flushes destroyed widgets once the
 * handlers have returned. The rendering functions grab the widget inside a DispatchScope.
 */
#include "platform/framework/Automation.h"

#include "platform/framework/PropertySheet.h"
#include "platform/framework/detail/ButtonWindow.h"
#include "platform/framework/detail/ComboWindow.h"
#include "platform/framework/detail/DialogWindow.h"
#include "platform/framework/detail/Dispatch.h"
#include "platform/framework/detail/EditWindow.h"
#include "platform/framework/detail/ListWindow.h"
#include "platform/framework/detail/ProgressWindow.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/SheetWindow.h"
#include "platform/framework/detail/StaticWindow.h"
#include "platform/framework/detail/Timers.h"
#include "platform/framework/detail/Window.h"

#include <QPixmap>
#include <QTabBar>

namespace fw::automation {

using detail::Window;
using detail::WindowClass;

namespace {

// The handle is tested with IsLive before it is handed out, so callers need only a null check
// before they dereference it.
Window* WindowOf(CWnd* wnd)
{
    HWND hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    return Window::IsLive(hWnd) ? hWnd : nullptr;
}

// A control the user can reach: it exists, is enabled and is shown.
Window* Reachable(CWnd* window, int id)
{
    Window* parent = WindowOf(window);
    Window* control = parent ? parent->Child(id) : nullptr;
    // A control already being destroyed is refused as well, even if it can still be found by its
    // id.
    if (!control || !control->IsEnabled() || !control->IsVisibleTree() || control->IsDestroying())
        return nullptr;
    return control;
}

// The names returned here are the ones listed at ControlState::kind, so a new name has to be added
// there too.
CString KindOf(Window* window)
{
    switch (window->Class()) {
    case WindowClass::Dialog:
        // A dialog inside another window is reported as a page.
        return window->IsTopLevel() ? CString(u"dialog") : CString(u"page");
    case WindowClass::Sheet:
        return u"sheet";
    case WindowClass::Static:
        return u"static";
    case WindowClass::Picture:
        return u"picture";
    case WindowClass::Edit:
        return u"edit";
    case WindowClass::ComboBox:
        return u"combobox";
    case WindowClass::ListView:
        return u"listview";
    case WindowClass::ProgressBar:
        return u"progress";
    case WindowClass::Button:
        break;
    }
    // Only the Button class leaves the first switch without returning, which is what the
    // static_cast relies on. A new WindowClass must return above, or it would be read as a
    // ButtonWindow.
    switch (static_cast<detail::ButtonWindow*>(window)->Kind()) {
    case ControlKind::CheckBox:
        return u"checkbox";
    case ControlKind::RadioButton:
        return u"radio";
    case ControlKind::GroupBox:
        return u"groupbox";
    default:
        return u"button";
    }
}

void FillCombo(detail::ComboWindow* combo, ControlState& state)
{
    for (int i = 0; i < combo->Count(); ++i)
        state.items.push_back(combo->Item(i));
    state.selection = combo->CurSel();
}

void FillList(detail::ListWindow* list, ControlState& state)
{
    // Each row gets one cell per column, so rows[r][c] belongs under columns[c]. A list without
    // columns still yields one empty row per item.
    for (int c = 0; c < list->ColumnCount(); ++c)
        state.columns.push_back(list->ColumnHeading(c));
    for (int r = 0; r < list->ItemCount(); ++r) {
        std::vector<CString> row;
        for (int c = 0; c < list->ColumnCount(); ++c)
            row.push_back(list->ItemText(r, c));
        state.rows.push_back(std::move(row));
    }
    // Starting from -1 puts the search before row 0, so the first selected row is the one found.
    state.selection = list->NextSelected(-1);
}

ControlState StateOf(Window* control)
{
    ControlState state;
    state.id = control->Id();
    state.kind = KindOf(control);
    state.text = control->Text();
    state.enabled = control->IsEnabled();
    state.visible = control->IsVisibleTree();
    if (QWidget* widget = control->Widget()) {
        QRect g = widget->geometry();
        // Edges are built from left plus width because QRect::right() is one pixel short of a
        // RECT's right edge: left 10 and width 50 give 60 here, where right() would give 59.
        // Without a widget both rectangles keep their defaults.
        state.rect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
        // The control's own corner is mapped up through its parents. A control at (5, 5) in a page
        // that sits at (10, 30) of the top-level window gets origin (15, 35).
        const QPoint origin = widget->mapTo(widget->window(), QPoint(0, 0));
        state.windowRect = CRect(origin.x(), origin.y(), origin.x() + g.width(), origin.y() + g.height());
    }
    if (auto* combo = dynamic_cast<detail::ComboWindow*>(control))
        FillCombo(combo, state);
    if (auto* list = dynamic_cast<detail::ListWindow*>(control))
        FillList(list, state);
    if (auto* button = dynamic_cast<detail::ButtonWindow*>(control)) {
        // Push buttons and group boxes keep checked at -1, which tells them from an unchecked box
        // at 0.
        if (button->Kind() == ControlKind::CheckBox || button->Kind() == ControlKind::RadioButton)
            state.checked = button->Check();
    }
    if (auto* bar = dynamic_cast<detail::ProgressWindow*>(control))
        state.position = bar->Pos();
    return state;
}

// Ends a user action: destroyed windows' widgets go once nothing is being delivered.
template <typename Action>
bool UserAction(Action action)
{
    // The result is settled before the flush, since the action's handlers may have destroyed
    // windows whose widgets were still in use while they ran.
    bool done = action();
    detail::FlushDestroyedWidgets();
    return done;
}

// The user acts on control id of window: it must be one the user can reach, of class Control, and one the
// action applies to (a button that is no group frame, a row that exists); false, and nothing done, if not.
template <typename Control, typename Applies, typename Act>
bool ActOnControl(CWnd* window, int id, Applies applies, Act act)
{
    // The cast turns null into null, so an unreachable control and one of the wrong class fail the
    // same test.
    auto* control = dynamic_cast<Control*>(Reachable(window, id));
    if (!control || !applies(*control))
        return false;
    return UserAction([&] {
        act(*control);
        // The control is not touched after act, because its handlers may have destroyed it. True
        // means that the action was carried out, not that anything changed.
        return true;
    });
}

// With a count of 3, indexes 0 to 2 pass; with a count of 0 none does. Index -1 is refused, so the
// choosing functions cannot be used to clear a selection.
bool InRange(int index, int count)
{
    return index >= 0 && index < count;
}

} // namespace

std::vector<CWnd*> TopLevelWindows()
{
    std::vector<CWnd*> windows;
    for (Window* window : Window::TopLevels()) {
        // Windows without an owning CWnd are skipped, so the result holds no null pointers.
        if (!window->IsDestroying() && window->Owner())
            windows.push_back(window->Owner());
    }
    return windows;
}

CWnd* TopmostWindow()
{
    std::vector<CWnd*> windows = TopLevelWindows();
    // The topmost window is last, so the walk goes backwards. With A visible and a hidden B after
    // it, A is returned; if both are hidden, the fallback below gives B.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->IsWindowVisible())
            return *it;
    }
    return windows.empty() ? nullptr : windows.back();
}

CString Caption(CWnd* window)
{
    Window* w = WindowOf(window);
    return w ? w->Text() : CString();
}

CPropertySheet* FindSheet(CWnd* window)
{
    Window* w = WindowOf(window);
    if (!w)
        return nullptr;
    if (w->Class() == WindowClass::Sheet)
        return dynamic_cast<CPropertySheet*>(w->Owner());
    // Only direct children are searched and the first sheet ends the search. The cast gives null
    // if that sheet's owner is not a CPropertySheet.
    for (Window* child : w->Children()) {
        if (child->Class() == WindowClass::Sheet)
            return dynamic_cast<CPropertySheet*>(child->Owner());
    }
    return nullptr;
}

CWnd* ActivePage(CWnd* window)
{
    CPropertySheet* sheet = FindSheet(window);
    return sheet ? sheet->GetActivePage() : nullptr;
}

CString ActivePageCaption(CWnd* window)
{
    CPropertySheet* sheet = FindSheet(window);
    CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
    return page ? page->GetCaption() : CString();
}

std::vector<CString> TabCaptions(CWnd* window)
{
    std::vector<CString> captions;
    CPropertySheet* sheet = FindSheet(window);
    auto* sheetWindow = sheet ? dynamic_cast<detail::SheetWindow*>(WindowOf(sheet)) : nullptr;
    if (sheetWindow) {
        for (int i = 0; i < sheetWindow->TabCount(); ++i)
            captions.push_back(detail::FromQString(sheetWindow->Tabs()->tabText(i)));
    }
    return captions;
}

std::vector<ControlState> Controls(CWnd* window)
{
    std::vector<ControlState> states;
    if (Window* w = WindowOf(window)) {
        // Reading does not filter: disabled and hidden children are listed too, with their flags
        // saying so.
        for (Window* child : w->Children())
            states.push_back(StateOf(child));
    }
    return states;
}

ControlState Control(CWnd* window, int id)
{
    Window* w = WindowOf(window);
    Window* control = w ? w->Child(id) : nullptr;
    // A missing control gives a default state, recognisable by its empty kind, since StateOf fills
    // kind for every control it reads.
    return control ? StateOf(control) : ControlState{};
}

bool SelectTab(CWnd* window, int index)
{
    CPropertySheet* sheet = FindSheet(window);
    auto* sheetWindow = sheet ? dynamic_cast<detail::SheetWindow*>(WindowOf(sheet)) : nullptr;
    // The sheet is found by FindSheet and not by a control id, so the checks of ActOnControl are
    // made here by hand.
    if (!sheetWindow || !sheetWindow->IsEnabled() || !sheetWindow->IsVisibleTree() ||
        !InRange(index, sheetWindow->TabCount()))
        return false;
    return UserAction([&] {
        sheetWindow->UserSelect(index);
        // The outcome is read back, because handlers may keep the old page or close the sheet.
        // IsLive comes first so that the sheet is not asked once its window has gone. Choosing the
        // tab that is already active counts as success.
        return Window::IsLive(sheetWindow) && sheet->GetActiveIndex() == index;
    });
}

bool Click(CWnd* window, int id)
{
    return ActOnControl<detail::ButtonWindow>(
        window, id, [](detail::ButtonWindow& button) { return button.Kind() != ControlKind::GroupBox; },
        [](detail::ButtonWindow& button) { button.Click(); });
}

bool ChooseComboIndex(CWnd* window, int id, int index)
{
    return ActOnControl<detail::ComboWindow>(
        window, id, [index](detail::ComboWindow& combo) { return InRange(index, combo.Count()); },
        [index](detail::ComboWindow& combo) { combo.Choose(index); });
}

bool TypeText(CWnd* window, int id, const CString& text)
{
    // The combo box is tried only if the edit box attempt returned false. A read-only edit box
    // fails both: the first by its applies test, the second by its class.
    return ActOnControl<detail::EditWindow>(
               window, id, [](detail::EditWindow& edit) { return !edit.IsReadOnly(); },
               [&text](detail::EditWindow& edit) { edit.Type(text); }) ||
        ActOnControl<detail::ComboWindow>(
               window, id, [](detail::ComboWindow& combo) { return combo.HasEdit(); },
               [&text](detail::ComboWindow& combo) { combo.Type(text); });
}

bool SelectListRow(CWnd* window, int id, int row)
{
    return ActOnControl<detail::ListWindow>(
        window, id, [row](detail::ListWindow& list) { return InRange(row, list.ItemCount()); },
        [row](detail::ListWindow& list) { list.UserSelect(row); });
}

bool DoubleClickListRow(CWnd* window, int id, int row)
{
    return ActOnControl<detail::ListWindow>(
        window, id, [row](detail::ListWindow& list) { return InRange(row, list.ItemCount()); },
        [row](detail::ListWindow& list) { list.UserDoubleClick(row); });
}

bool CloseWindow(CWnd* window)
{
    Window* w = WindowOf(window);
    if (!w || !w->IsTopLevel() || w->IsDestroying())
        return false;
    // Either button is enough; the close is refused only when both style bits are absent.
    if ((w->ExStyle() & WS_EX_CAPTIONOKBTN) == 0 && (w->Style() & WS_SYSMENU) == 0)
        return false;
    return UserAction([w] {
        // WM_CLOSE goes through the window's own handling, which may decide to stay open, so true
        // means only that the message was sent.
        w->Send(WM_CLOSE);
        return true;
    });
}

Image Grab(CWnd* window)
{
    Window* w = WindowOf(window);
    QWidget* widget = w ? w->Widget() : nullptr;
    if (!widget)
        return Image();
    // QWidget::grab paints the widget and its children before it returns, so their paint code runs
    // within this scope.
    detail::DispatchScope scope;
    return detail::ToImage(widget->grab().toImage());
}

bool Render(CWnd* window)
{
    Window* w = WindowOf(window);
    QWidget* widget = w ? w->Widget() : nullptr;
    if (!widget)
        return false;
    detail::DispatchScope scope;
    return !widget->grab().isNull();
}

bool SavePng(CWnd* window, const std::string& path)
{
    Window* w = WindowOf(window);
    QWidget* widget = w ? w->Widget() : nullptr;
    if (!widget)
        return false;
    detail::DispatchScope scope;
    // The format is fixed, so the file is a PNG whatever extension path has. A file that cannot be
    // written gives false.
    return widget->grab().save(QString::fromStdString(path), "PNG");
}

Image LastPaint(CWnd* window)
{
    Window* w = WindowOf(window);
    // Nothing is painted here; the image is the one kept from an earlier paint.
    return w ? detail::ToImage(w->LastPaint()) : Image();
}

void PaintNow(CWnd* window)
{
    Window* w = WindowOf(window);
    if (!w || !w->Widget())
        return;
    // A window that does not paint itself is made to paint by grabbing it and dropping the image.
    if (w->PaintsItself())
        w->PaintSelf();
    else
        static_cast<void>(Grab(window));
}

} // namespace fw::automation
