// The application object: owns the forms, runs the message loop, shows exceptions that reach the
// program's entry. A headless application runs offscreen on a virtual clock and keeps the message boxes
// it shows instead of waiting for a user.
#pragma once

#include "platform/forms/TComponent.h"
#include "platform/forms/TForm.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace forms {

struct ApplicationOptions {
    bool headless = false;
    std::string title = "Application"; // the caption of the application's own message boxes
};

struct ShownMessage {
    std::string caption;
    std::string text;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    static std::string StaticClassName() { return "TApplication"; }
    std::string ClassName() const override { return StaticClassName(); }

    void Initialize(const ApplicationOptions& options = {});

    // Creates a form owned by the application, sets reference before the form is initialised (so its
    // OnCreate may use it) and makes the first form the main form.
    template <typename T>
    void CreateForm(T*& reference)
    {
        T* form = new T(this);
        reference = form;
        if (!m_mainForm)
            m_mainForm = form;
        form->InitializeForm();
    }

    // Shows the main form and dispatches messages until Terminate.
    void Run();
    // Shows the main form without entering the message loop: a headless run drives it step by step.
    void ShowMainForm();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    TForm* MainForm() const { return m_mainForm; }
    const std::string& Title() const { return m_options.title; }
    bool Headless() const { return m_options.headless; }

    // The standard display of an exception: a message box with its text.
    void ShowException(const std::exception& error);

    // The virtual clock of a headless application, in milliseconds since Initialize.
    std::uint64_t Now() const { return m_now; }
    void Advance(std::uint32_t ms);

    // The message boxes a headless application showed since the last call.
    std::vector<ShownMessage> TakeShownMessages();

private:
    class Services;

    ApplicationOptions m_options;
    TForm* m_mainForm = nullptr;
    bool m_terminated = false;
    bool m_running = false;
    std::uint64_t m_now = 0;
    std::unique_ptr<Services> m_services;
};

// The program's application object, set while one exists.
extern TApplication* Application;

} // namespace forms
