/*
 * Holds a control's properties and its place in the tree of parents, and mirrors them in a Qt
 * widget. Setters store the value, then call Changed, which runs the virtual ApplyProperties;
 * without a widget the value simply waits. SetParent creates the widget and applies the stored
 * properties. The parent tree is separate from ownership: parents and children hold plain pointers
 * to each other, which the destructor clears on both sides.
 */
#include "platform/forms/TControl.h"

#include "platform/forms/detail/Widget.h"

#include <algorithm>

namespace forms {

TControl::TControl(TComponent* owner) : TComponent(owner)
{}

TControl::~TControl()
{
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (TControl* child : m_children)
        child->m_parent = nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    Changed();
}

void TControl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Changed();
}

void TControl::SetVisible(bool visible)
{
    m_visible = visible;
    Changed();
}

bool TControl::Showing() const
{
    if (!m_visible)
        return false;
    if (m_parent)
        return m_parent->Showing();
    // Reached only by a control without a parent, so a control shows when it and every ancestor
    // are visible and the topmost widget is visible to Qt.
    return m_widget && m_widget->widget && m_widget->widget->isVisible();
}

void TControl::SetFont(const TFont& font)
{
    m_font = font;
    // A font of its own ends inheritance, so later changes of the parent's font pass this control
    // by.
    m_parentFont = false;
    Changed();
    for (TControl* child : m_children)
        child->InheritFont();
}

void TControl::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    InheritFont();
}

void TControl::InheritFont()
{
    // A control with its own font stops the descent, so the controls below it are not touched
    // either.
    if (m_parentFont && m_parent) {
        m_font = m_parent->m_font;
        Changed();
        for (TControl* child : m_children)
            child->InheritFont();
    }
}

void TControl::SetColor(TColor color)
{
    m_color = color;
    Changed();
}

void TControl::SetText(std::string text)
{
    m_text = std::move(text);
    Changed();
}

void TControl::SetParent(TControl* parent)
{
    if (parent == m_parent || parent == this)
        return;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    DestroyWidget();
    m_parent = parent;
    if (!parent)
        return;
    parent->m_children.push_back(this);
    InheritFont();
    CreateWidget(parent->GetWidget());
    ApplyProperties();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::UserClick()
{
    if (Showing() && m_enabled)
        Click();
}

void TControl::ApplyProperties()
{
    QWidget* widget = m_widget ? m_widget->widget.data() : nullptr;
    if (!widget)
        return;
    // Position and visibility of a control without a parent are not applied here.
    if (m_parent)
        widget->setGeometry(m_left, m_top, m_width, m_height);
    widget->setEnabled(m_enabled);
    widget->setFont(detail::ToQFont(m_font));
    if (m_parent)
        widget->setVisible(m_visible);
}

void TControl::Changed()
{
    ApplyProperties();
}

QWidget* detail::Access::WidgetOf(const TControl& control)
{
    return control.m_widget ? control.m_widget->widget.data() : nullptr;
}

void TControl::DestroyWidget()
{
    m_widget.reset();
}

} // namespace forms
