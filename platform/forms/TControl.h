// A visible control on a form: bounds in pixels relative to its parent's client area, a caption or
// text, font, colour, and a click event. Setting a property updates the window when there is one.
// Components with an owner are created with new and freed by their owner.
#pragma once

#include "platform/forms/TComponent.h"
#include "platform/forms/Types.h"

#include <memory>
#include <string>

namespace forms {

namespace detail {
struct Widget; // the window behind a control; defined where the windows are made
struct Access;
} // namespace detail

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static std::string StaticClassName() { return "TControl"; }
    std::string ClassName() const override { return StaticClassName(); }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetBounds(int left, int top, int width, int height);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Visible, and on a form that is shown.
    bool Showing() const;

    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // The caption of labels, buttons and forms; the text of edits.
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

    TControl* Parent() const { return m_parent; }
    // Places the control on parent, whose window then holds the control's window.
    void SetParent(TControl* parent);

    // Fires OnClick, as the control does when it is clicked.
    virtual void Click();
    // A user's click: nothing happens unless the control is showing and enabled.
    virtual void UserClick();

    TNotifyEvent OnClick;

protected:
    detail::Widget* GetWidget() const { return m_widget.get(); }
    // Makes the control's window inside parent's (nullptr: a top-level window).
    virtual void CreateWidget(detail::Widget* parent) = 0;
    // Brings the window up to date with the properties.
    virtual void ApplyProperties();
    void Changed();
    void DestroyWidget();

    std::unique_ptr<detail::Widget> m_widget;

private:
    void InheritFont();

    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_parentFont = true;
    TFont m_font;
    TColor m_color = clBtnFace;
    std::string m_text;
    TControl* m_parent = nullptr;
    std::vector<TControl*> m_children;

    friend class TForm;
    friend struct detail::Access;
};

} // namespace forms
