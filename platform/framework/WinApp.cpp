#include "platform/framework/WinApp.h"

#include "platform/framework/DeviceChangeRelay.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/framework/Wnd.h"
#include "platform/framework/detail/DialogStyle.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/QtLoop.h"
#include "platform/framework/detail/Window.h"
#include "platform/win/Prompt.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <memory>

namespace fw::detail {
FileDialogSink& QtFileDialogs();
}

namespace {

CWinApp* g_app = nullptr;

// Message boxes as Qt message boxes with the buttons the type asks for.
class QtPromptSink final : public win::PromptSink {
public:
    int Show(const CString& text, const CString& caption, UINT type) override
    {
        QMessageBox box;
        box.setWindowTitle(fw::detail::ToQString(caption));
        box.setText(fw::detail::ToQString(text));
        box.setIcon(IconOf(type));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return IDOK;
    }

private:
    static QMessageBox::Icon IconOf(UINT type)
    {
        switch (type & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
        }
    }
};

bool HasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

int RunMainWindow(fw::EventLoop& loop)
{
    CWinApp* app = AfxGetApp();
    if (!app->InitInstance())
        return app->ExitInstance();
    HWND main = app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (main)
        loop.RunModal([main] { return !fw::detail::Window::IsLive(main); }, 1);
    return app->ExitInstance();
}

} // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_appName(appName)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return FALSE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

namespace fw {

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // Without a display (tests, headless runs) the windows are drawn offscreen.
    if (!HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "wlanutil";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    static_cast<void>(application);
    detail::InstallDialogStyle();
}

int RunApplication(int argc, char** argv, const RunOptions& options)
{
    if (options.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    detail::InstallDialogStyle();
    SetScale(options.scale);
    if (!AfxGetApp())
        return 1;
    DeviceChangeRelay relay;
    if (options.headless) {
        VirtualLoop loop;
        loop.SetModalBound(options.modalBoundMs);
        loop.SetIdleHandler(options.script);
        return RunMainWindow(loop);
    }
    detail::QtLoop loop;
    QtPromptSink prompts;
    win::PromptSink* previousPrompts = win::SetPromptSink(&prompts);
    FileDialogSink* previousFiles = SetFileDialogSink(&detail::QtFileDialogs());
    int result = RunMainWindow(loop);
    SetFileDialogSink(previousFiles);
    win::SetPromptSink(previousPrompts);
    return result;
}

} // namespace fw
