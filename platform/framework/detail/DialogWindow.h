// The window of a dialog or a property page: a plain widget in the button-face colour that holds the
// template's controls. Private to the framework.
#pragma once

#include "platform/framework/DialogTemplate.h"
#include "platform/framework/detail/Window.h"

namespace fw::detail {

class DialogWindow : public Window {
public:
    // A top-level dialog when parent is null or the template is not WS_CHILD; a child (a page) otherwise.
    DialogWindow(const DialogTemplate& dialogTemplate, Window* parent);

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CString Text() const override { return m_caption; }
    void SetText(const CString& text) override;

    UINT TemplateId() const { return m_templateId; }
    QSize ClientSize() const { return m_clientSize; }

private:
    void CreateControls(const DialogTemplate& dialogTemplate);

    UINT m_templateId;
    CString m_caption;
    QSize m_clientSize;
};

// Creates one control of a template in parent, with its framework-owned object.
Window* CreateControl(Window* parent, const DlgControl& control);

} // namespace fw::detail
