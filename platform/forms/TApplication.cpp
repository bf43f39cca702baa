/*
 * Ties a form program to Qt's event loop and to the platform's message boxes and sleeping.
 * Initialize must come before any window is made, since Qt needs its QApplication first; it also
 * installs the services, which stay until the application is destroyed or initialised again. When
 * headless, message boxes go to a recorder that TakeShownMessages empties, and a sleep becomes a
 * call of Advance. Otherwise boxes are Qt dialogs and the sleeper is left as it was.
 */
#include "platform/forms/TApplication.h"

#include "platform/win/DesktopFiles.h"
#include "platform/win/Prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <utility>

namespace forms {

TApplication* Application = nullptr;

namespace {

// Qt allows one application object per process and does not like a second after the first is gone;
// it lives as long as the process.
void EnsureQtApplication(bool headless)
{
    if (QApplication::instance())
        return;
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    if (headless)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so both must last as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "forms";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

class QtPromptSink final : public win::PromptSink {
public:
    int Show(const CString& text, const CString& caption, UINT type) override
    {
        const QString title = QString::fromStdString(caption.ToUtf8());
        const QString body = QString::fromStdString(text.ToUtf8());
        if ((type & MB_ICONERROR) == MB_ICONERROR)
            QMessageBox::critical(nullptr, title, body);
        else if ((type & MB_ICONWARNING) == MB_ICONWARNING)
            QMessageBox::warning(nullptr, title, body);
        else
            QMessageBox::information(nullptr, title, body);
        return IDOK;
    }
};

class RecordingPromptSink final : public win::PromptSink {
public:
    int Show(const CString& text, const CString& caption, UINT) override
    {
        shown.push_back({caption.ToUtf8(), text.ToUtf8()});
        return IDOK;
    }
    std::vector<ShownMessage> shown;
};

class VirtualSleeper final : public win::Sleeper {
public:
    explicit VirtualSleeper(TApplication& application) : m_application(application) {}
    void Sleep(DWORD ms) override { m_application.Advance(ms); }

private:
    TApplication& m_application;
};

} // namespace

// What the application installs into the platform for its lifetime.
class TApplication::Services {
public:
    Services(TApplication& application, bool headless) : m_sleeper(application)
    {
        m_previousSink = win::SetPromptSink(headless ? static_cast<win::PromptSink*>(&m_recorder) : &m_dialogs);
        m_previousSleeper = headless ? win::SetSleeper(&m_sleeper) : nullptr;
        m_sleeperInstalled = headless;
    }
    ~Services()
    {
        win::SetPromptSink(m_previousSink);
        if (m_sleeperInstalled)
            win::SetSleeper(m_previousSleeper);
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    RecordingPromptSink m_recorder;

private:
    QtPromptSink m_dialogs;
    VirtualSleeper m_sleeper;
    win::PromptSink* m_previousSink = nullptr;
    win::Sleeper* m_previousSleeper = nullptr;
    bool m_sleeperInstalled = false;
};

TApplication::TApplication() : TComponent(nullptr)
{
    Application = this;
}

TApplication::~TApplication()
{
    // The forms go first, while the services are still installed, so a message box shown during
    // their destruction still reaches this application's sink.
    DestroyComponents();
    m_services.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize(const ApplicationOptions& options)
{
    m_options = options;
    EnsureQtApplication(options.headless);
    QApplication::setApplicationName(QString::fromStdString(options.title));
    // The old services must go before the new ones are built. Otherwise the new would save the old
    // sink as the previous one, and the old destructor would then undo the new installation.
    m_services.reset();
    m_services = std::make_unique<Services>(*this, options.headless);
}

void TApplication::ShowMainForm()
{
    if (m_mainForm && !m_terminated) {
        m_mainForm->Show();
        ProcessMessages();
    }
}

void TApplication::Run()
{
    if (!m_mainForm || m_terminated)
        return;
    m_mainForm->Show();
    m_running = true;
    // Terminate called while the form is being shown finds no loop to exit, so its flag is tested
    // again before entering one.
    if (!m_terminated)
        QApplication::exec();
    m_running = false;
}

void TApplication::ProcessMessages()
{
    QApplication::processEvents();
}

void TApplication::Terminate()
{
    m_terminated = true;
    // exit, not quit: quitting would close the remaining windows and run their close handlers again.
    if (m_running)
        QApplication::exit(0);
}

void TApplication::ShowException(const std::exception& error)
{
    MessageBox(CString::FromUtf8(error.what()), CString::FromUtf8(m_options.title), MB_OK | MB_ICONERROR);
}

void TApplication::Advance(std::uint32_t ms)
{
    // The clock moves first, so handlers run by the events already read the new time: from 100,
    // Advance(50) lets them see 150.
    m_now += ms;
    ProcessMessages();
}

std::vector<ShownMessage> TApplication::TakeShownMessages()
{
    if (!m_services)
        return {};
    // Leaves an empty list behind, so each message is returned once.
    return std::exchange(m_services->m_recorder.shown, {});
}

} // namespace forms
