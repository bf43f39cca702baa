// A form: a top-level window built from its form description. Left, Top, Width and Height are the
// window's outer bounds; the controls sit in the client area inside the frame and caption.
//
// A form class derives from TForm, names its description and resources, and publishes its fields and
// handlers (Publisher.h). TApplication::CreateForm then makes it: the description is read, the
// components created, fields and handlers bound, and OnCreate fired.
#pragma once

#include "platform/forms/Publisher.h"
#include "platform/forms/Resources.h"
#include "platform/forms/TControl.h"

#include <string>
#include <string_view>

namespace forms {

// The frame and caption of a desktop window, in pixels.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 19;

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    static std::string StaticClassName() { return "TForm"; }
    std::string ClassName() const override { return StaticClassName(); }

    const std::string& Caption() const { return GetText(); }
    void SetCaption(std::string caption) { SetText(std::move(caption)); }
    int ClientWidth() const;
    int ClientHeight() const;

    void Show();
    void Hide();
    // Closes as the window's close box does: OnClose decides the action (caHide unless it says
    // otherwise); closing the application's main form ends the application, caNone keeps the form open.
    void Close();

    // Reads the description named by FormResourceName from FormResources, binds the published fields and
    // handlers, then fires OnCreate. Throws Exception naming the line of the first fault.
    void InitializeForm();
    // The same from a description given as text; source names it in the faults.
    void InitializeForm(std::string_view description, ResourceTable resources, const std::string& source = {});

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;

protected:
    virtual std::string FormResourceName() const { return {}; }
    virtual ResourceTable FormResources() const { return {}; }
    virtual void Publish(Publisher&) {}

    void CreateWidget(detail::Widget* parent) override;
    void ApplyProperties() override;

private:
    bool m_closing = false;
};

} // namespace forms
