#include "platform/framework/Button.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/ProgressCtrl.h"
#include "platform/framework/Static.h"
#include "platform/framework/detail/ButtonWindow.h"
#include "platform/framework/detail/ComboWindow.h"
#include "platform/framework/detail/DialogWindow.h"
#include "platform/framework/detail/EditWindow.h"
#include "platform/framework/detail/ListWindow.h"
#include "platform/framework/detail/ProgressWindow.h"
#include "platform/framework/detail/StaticWindow.h"

namespace fw::detail {

namespace {

// The window and the framework-owned object of the control's class, so that GetDlgItem's result may be
// cast to CEdit, CComboBox and the like.
template <typename WindowType, typename WndType>
Window* Make(Window* parent, const DlgControl& control)
{
    auto* window = new WindowType(parent, control);
    window->SetPermanent(std::make_unique<WndType>());
    return window;
}

} // namespace

Window* CreateControl(Window* parent, const DlgControl& control)
{
    switch (control.kind) {
    case ControlKind::Static:
    case ControlKind::Picture:
        return Make<StaticWindow, CStatic>(parent, control);
    case ControlKind::Edit:
        return Make<EditWindow, CEdit>(parent, control);
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return Make<ButtonWindow, CButton>(parent, control);
    case ControlKind::ComboBox:
        return Make<ComboWindow, CComboBox>(parent, control);
    case ControlKind::ListView:
        return Make<ListWindow, CListCtrl>(parent, control);
    case ControlKind::ProgressBar:
        return Make<ProgressWindow, CProgressCtrl>(parent, control);
    }
    return nullptr;
}

} // namespace fw::detail
