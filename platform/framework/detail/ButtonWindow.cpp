#include "platform/framework/detail/ButtonWindow.h"

#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Timers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace fw::detail {

namespace {

QWidget* MakeWidget(QWidget* parent, const DlgControl& control)
{
    QString text = ToQString(control.text);
    switch (control.kind) {
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        // Groups follow the template's WS_GROUP marks, not Qt's sibling rule.
        radio->setAutoExclusive(false);
        return radio;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    default: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault((control.style & 0xF) == BS_DEFPUSHBUTTON);
        return button;
    }
    }
}

} // namespace

ButtonWindow::ButtonWindow(Window* parent, const DlgControl& control)
    : Window(WindowClass::Button, parent, control.id, ControlStyle(control), 0),
      m_kind(control.kind),
      m_text(control.text)
{
    MakeControlWidget(control);
}

void ButtonWindow::CreateWidget(const DlgControl& control)
{
    // A button made late shows the text it was given meanwhile.
    DlgControl current = control;
    current.text = m_text;
    QWidget* widget = MakeWidget(Parent()->ChildArea(), current);
    InitControlWidget(widget, current);
    if (auto* button = Button())
        Connect(button, &QAbstractButton::clicked, [this] { OnUserClick(); });
}

QAbstractButton* ButtonWindow::Button() const
{
    return m_kind == ControlKind::GroupBox ? nullptr : static_cast<QAbstractButton*>(Widget());
}

void ButtonWindow::SetText(const CString& text)
{
    m_text = text;
    if (!MadeWidget())
        return;
    if (auto* button = Button())
        button->setText(ToQString(text));
    else if (auto* group = static_cast<QGroupBox*>(Widget()))
        group->setTitle(ToQString(text));
}

int ButtonWindow::Check() const
{
    auto* button = Button();
    return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void ButtonWindow::SetCheck(int check)
{
    auto* button = Button();
    if (button && button->isCheckable())
        button->setChecked(check == BST_CHECKED);
}

void ButtonWindow::Click()
{
    if (auto* button = Button())
        button->click();
}

void ButtonWindow::OnUserClick()
{
    DispatchScope scope;
    if (m_kind == ControlKind::RadioButton) {
        for (ButtonWindow* other : RadioGroup())
            other->SetCheck(other == this ? BST_CHECKED : BST_UNCHECKED);
    }
    NotifyParent(BN_CLICKED);
}

std::vector<ButtonWindow*> ButtonWindow::RadioGroup()
{
    Window* parent = Parent();
    if (!parent)
        return {this};
    const auto& siblings = parent->Children();
    auto self = std::find(siblings.begin(), siblings.end(), this);
    auto first = self;
    while (first != siblings.begin() && ((*first)->Style() & WS_GROUP) == 0)
        --first;
    return RadioGroupFrom(*first);
}

std::vector<ButtonWindow*> RadioGroupFrom(Window* first)
{
    std::vector<ButtonWindow*> group;
    Window* parent = first ? first->Parent() : nullptr;
    if (!parent)
        return group;
    const auto& siblings = parent->Children();
    auto it = std::find(siblings.begin(), siblings.end(), first);
    for (; it != siblings.end(); ++it) {
        if (it != siblings.begin() && *it != first && ((*it)->Style() & WS_GROUP))
            break;
        auto* button = dynamic_cast<ButtonWindow*>(*it);
        if (button && button->Kind() == ControlKind::RadioButton)
            group.push_back(button);
    }
    return group;
}

} // namespace fw::detail
