// Static text, sunken text field and picture controls. Private to the framework.
#pragma once

#include "platform/framework/DialogTemplate.h"
#include "platform/framework/detail/Window.h"

class QLabel;

namespace fw::detail {

class StaticWindow : public Window {
public:
    StaticWindow(Window* parent, const DlgControl& control);

    CString Text() const override { return m_text; }
    void SetText(const CString& text) override;
    // Shows image at its size times the scale; the control takes that size.
    void SetImage(const QImage& image);
    bool IsPicture() const { return Class() == WindowClass::Picture; }

protected:
    void CreateWidget(const DlgControl& control) override;

private:
    QLabel* Label() const;
    CString m_text;
};

} // namespace fw::detail
