// CWinApp: the application object, and the entry point that runs it.
//
//   class CUtilityApp : public CWinApp { public: BOOL InitInstance() override; };
//   CUtilityApp theApp;     // one global instance, constructed before main
//
//   int main(int argc, char** argv) { return fw::RunApplication(argc, argv, options); }
#pragma once

#include "platform/framework/CmdTarget.h"
#include "platform/win/CString.h"

#include <cstdint>
#include <functional>

class CWnd;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    // Returns FALSE to end the application at once (a dialog-based application runs its dialog here).
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    CWnd* m_pMainWnd = nullptr;
    CString m_appName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

namespace fw {

struct RunOptions {
    int scale = 1;         // pixels per dialog unit times this
    bool headless = false; // offscreen windows on a VirtualLoop
    // Headless: the idle handler of the outermost modal loop (VirtualLoop::SetIdleHandler) — an
    // automation script steps here; return true while steps remain.
    std::function<bool(int depth)> script;
    std::uint64_t modalBoundMs = 10 * 60 * 1000; // headless: virtual time a modal loop may idle
};

// Creates the Qt application (offscreen when headless), installs the loop, the message box, cursor and
// file dialog sinks for Qt (not when headless) and the device-change relay, then runs the application
// object: InitInstance, and the main window's loop when it returns TRUE; ExitInstance's result is the
// exit code.
int RunApplication(int argc, char** argv, const RunOptions& options);

// Makes sure a Qt application object exists (tests call this implicitly through any window).
void EnsureGuiApplication();

} // namespace fw
