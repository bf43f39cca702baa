// Push buttons, automatic check boxes, automatic radio buttons and group boxes. Private to the framework.
#pragma once

#include "platform/framework/detail/Window.h"

class QAbstractButton;

namespace fw::detail {

class ButtonWindow : public Window {
public:
    ButtonWindow(Window* parent, const DlgControl& control);

    CString Text() const override { return m_text; }
    void SetText(const CString& text) override;

    ControlKind Kind() const { return m_kind; }
    int Check() const;
    // By code: only this button changes.
    void SetCheck(int check);
    // The user's click: an automatic radio button checks itself and unchecks its group; then BN_CLICKED.
    void Click();
    // The radio buttons of this button's group, in creation order.
    std::vector<ButtonWindow*> RadioGroup();

protected:
    void CreateWidget(const DlgControl& control) override;

private:
    QAbstractButton* Button() const;
    void OnUserClick();

    ControlKind m_kind;
    CString m_text;
};

// The radio group that begins at first: the radio buttons from first up to the next control with
// WS_GROUP.
std::vector<ButtonWindow*> RadioGroupFrom(Window* first);

} // namespace fw::detail
