/*
 * Forwards check state to the live ButtonWindow behind m_hWnd, looked up anew on each call, so a
 * destroyed window or one of another kind reads as BST_UNCHECKED and style 0, and ignores
 * SetCheck.
 */
#include "platform/framework/Button.h"

#include "platform/framework/detail/ButtonWindow.h"

using fw::detail::ButtonWindow;

namespace {

ButtonWindow* ButtonOf(HWND hWnd)
{
    return fw::detail::Window::IsLive(hWnd) ? dynamic_cast<ButtonWindow*>(hWnd) : nullptr;
}

} // namespace

int CButton::GetCheck() const
{
    ButtonWindow* button = ButtonOf(m_hWnd);
    return button ? button->Check() : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    if (ButtonWindow* button = ButtonOf(m_hWnd))
        button->SetCheck(check);
}

UINT CButton::GetButtonStyle() const
{
    ButtonWindow* button = ButtonOf(m_hWnd);
    if (!button)
        return 0;
    switch (button->Kind()) {
    case fw::ControlKind::CheckBox:
        return BS_AUTOCHECKBOX;
    case fw::ControlKind::RadioButton:
        return BS_AUTORADIOBUTTON;
    case fw::ControlKind::GroupBox:
        return BS_GROUPBOX;
    default:
        // The low four style bits hold the button type, so BS_DEFPUSHBUTTON gives 1.
        return button->Style() & 0xF;
    }
}
