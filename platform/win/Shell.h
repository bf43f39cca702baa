// The shell's execute calls. Both start a program with an argument vector through the launcher
// (Launcher.h), never through a command shell, and neither waits for it. The show command is accepted
// and has no effect: started programs manage their own windows.
#pragma once

#include "platform/win/WinTypes.h"

// Results of ShellExecuteA: a value above 32 means the program started; these are the failures.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;

namespace win {

// Show commands, as the callers pass them.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MINIMIZE = 6;

// The program ShellExecuteA starts for the application manager's name "CeAppMgr": the environment's
// WLAN_CEAPPMGR (a program path) when set, else "CeAppMgr" found on PATH.
constexpr const char* kAppManagerName = "CeAppMgr";

} // namespace win

// The desktop's call. file is a program name (the application manager's name, a program on PATH, or
// a file in the current folder) or a desktop path (Paths.h): an executable file is started, any other
// file is opened with the desktop's opener (xdg-open). parameters is one line, split into words as a
// desktop program splits its command line (CommandLine.h). verb may be null or "open". When the
// program cannot be started the shell shows its own message box. owner is ignored.
HANDLE ShellExecuteA(void* owner, const char* verb, const char* file, const char* parameters, const char* directory,
                     int showCommand);

// The handheld's call.
struct SHELLEXECUTEINFO {
    DWORD cbSize = sizeof(SHELLEXECUTEINFO);
    ULONG fMask = 0;
    void* hwnd = nullptr;
    LPCTSTR lpVerb = nullptr;
    LPCTSTR lpFile = nullptr;
    LPCTSTR lpParameters = nullptr;
    LPCTSTR lpDirectory = nullptr;
    int nShow = 0;
    HANDLE hInstApp = nullptr; // out: above 32 on success, else one of the SE_ERR_ values
};

// Opens a handheld file (a path under the handheld root, Paths.h) with verb null or "Open". A shortcut
// ("*.lnk" holding "N#command", Shortcut.h) starts its command: the program's handheld path is mapped
// (a bare program name lies in "\Windows"), the rest are its arguments, followed by lpParameters. Any
// other file is opened with the desktop's opener, and so is a web or mail address ("http://",
// "https://", "mailto:"; other schemes are refused). Returns FALSE on any failure and shows nothing.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
