#include "platform/win/Shell.h"

#include "platform/win/CString.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Launcher.h"
#include "platform/win/Paths.h"
#include "platform/win/Prompt.h"
#include "platform/win/Shortcut.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kStarted = 42;
constexpr const char* kOpener = "xdg-open";

HANDLE Result(int code)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(code));
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsOpenVerb(const char* verb)
{
    return !verb || !*verb || EqualsNoCase(verb, "open");
}

bool IsExecutableFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Starts an executable file itself and opens anything else with the desktop's opener.
win::LaunchRequest ForFile(const fs::path& host, const std::vector<std::string>& arguments)
{
    if (IsExecutableFile(host)) {
        win::LaunchRequest request{host.string(), {host.string()}, {}};
        request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
        return request;
    }
    return {kOpener, {kOpener, host.string()}, {}};
}

win::LaunchRequest ForProgramName(const std::string& name, const std::vector<std::string>& arguments)
{
    win::LaunchRequest request{name, {name}, {}};
    request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
    return request;
}

std::string AppManagerProgram()
{
    const char* configured = std::getenv("WLAN_CEAPPMGR");
    return configured && *configured ? configured : win::kAppManagerName;
}

bool IsAppManagerName(std::string_view file)
{
    return EqualsNoCase(file, win::kAppManagerName) || EqualsNoCase(file, "CeAppMgr.exe");
}

bool IsPlainName(std::string_view file)
{
    return file.find_first_of("\\/:") == std::string_view::npos;
}

// What the desktop shell would start for file; nothing when there is no such file.
std::optional<win::LaunchRequest> DesktopRequest(const std::string& file, const char* parameters)
{
    const std::vector<std::string> arguments = win::SplitCommandLine(parameters ? parameters : "");
    if (IsAppManagerName(file))
        return ForProgramName(AppManagerProgram(), arguments);
    const std::optional<fs::path> host = win::MapDesktopPath(file);
    std::error_code error;
    if (host && fs::exists(*host, error))
        return ForFile(*host, arguments);
    if (IsPlainName(file))
        return ForProgramName(file, arguments);
    return std::nullopt;
}

void ShowCannotFind(const std::string& file)
{
    const CString name = CString::FromUtf8(file);
    MessageBox(u"Cannot find '" + name + u"'. Make sure you typed the name correctly, and then try again.", name,
               MB_OK | MB_ICONERROR);
}

int ShellErrorOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return SE_ERR_ACCESSDENIED;
    case ENOMEM:
        return SE_ERR_OOM;
    default:
        return SE_ERR_FNF;
    }
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(const fs::path& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(limit + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool HasShortcutName(const fs::path& path)
{
    return EqualsNoCase(path.extension().string(), ".lnk");
}

// The program of a shortcut's command, under the handheld root or, where the user has none of that name, the
// first shared handheld folder that has it.
std::optional<win::LaunchRequest> ShortcutRequest(const CString& command, const std::vector<std::string>& extra)
{
    std::vector<std::string> words = win::SplitProgramCommandLine(command.ToUtf8());
    if (words.empty() || words[0].empty())
        return std::nullopt;
    std::string program = words[0];
    if (program.find('\\') == std::string::npos)
        program = "\\Windows\\" + program;
    const std::optional<fs::path> host = win::FindHandheldFile(CString::FromUtf8(program).view());
    if (!host)
        return std::nullopt;
    win::LaunchRequest request{host->string(), {host->string()}, {}};
    request.argv.insert(request.argv.end(), words.begin() + 1, words.end());
    request.argv.insert(request.argv.end(), extra.begin(), extra.end());
    return request;
}

std::optional<win::LaunchRequest> HandheldRequest(const fs::path& host, const std::vector<std::string>& extra)
{
    std::error_code error;
    if (!fs::is_regular_file(host, error))
        return std::nullopt;
    if (HasShortcutName(host)) {
        const auto bytes = ReadSmallFile(host, win::kMaxShortcutBytes);
        if (!bytes)
            return std::nullopt;
        if (const std::optional<CString> command = win::ParseShortcut(*bytes))
            return ShortcutRequest(*command, extra);
    }
    return win::LaunchRequest{kOpener, {kOpener, host.string()}, {}};
}

// A web or mail address goes to the desktop's opener as it is; other schemes could name anything.
bool IsOpenableAddress(const CString& target)
{
    for (const char16_t* scheme : {u"http://", u"https://", u"mailto:"}) {
        const int length = CString(scheme).GetLength();
        if (target.GetLength() > length && target.Left(length).CompareNoCase(scheme) == 0)
            return true;
    }
    return false;
}

BOOL FailEx(SHELLEXECUTEINFO* info, int code)
{
    info->hInstApp = Result(code);
    return FALSE;
}

} // namespace

HANDLE ShellExecuteA(void*, const char* verb, const char* file, const char* parameters, const char* directory, int)
{
    if (!file || !*file)
        return Result(SE_ERR_FNF);
    if (!IsOpenVerb(verb))
        return Result(SE_ERR_NOASSOC);
    std::optional<win::LaunchRequest> request = DesktopRequest(file, parameters);
    if (request && directory && *directory) {
        const std::optional<fs::path> folder = win::MapDesktopPath(directory);
        if (!folder) {
            ShowCannotFind(directory);
            return Result(SE_ERR_PNF);
        }
        request->directory = *folder;
    }
    const int error = request ? win::GetLauncher().Start(*request) : ENOENT;
    if (error) {
        ShowCannotFind(file);
        return Result(ShellErrorOf(error));
    }
    return Result(kStarted);
}

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info)
{
    if (!info || info->cbSize < sizeof(SHELLEXECUTEINFO))
        return FALSE;
    if (!info->lpFile || (info->lpVerb && CString(info->lpVerb).CompareNoCase(u"Open") != 0))
        return FailEx(info, SE_ERR_NOASSOC);
    const std::vector<std::string> extra = win::SplitCommandLine(
        info->lpParameters ? CString(info->lpParameters).ToUtf8() : std::string());
    std::optional<win::LaunchRequest> request;
    if (IsOpenableAddress(info->lpFile)) {
        request = win::LaunchRequest{kOpener, {kOpener, CString(info->lpFile).ToUtf8()}, {}};
    } else if (const std::optional<fs::path> host = win::FindHandheldFile(info->lpFile)) {
        request = HandheldRequest(*host, extra);
    }
    if (!request)
        return FailEx(info, SE_ERR_FNF);
    if (info->lpDirectory && *info->lpDirectory) {
        const std::optional<fs::path> folder = win::MapHandheldPath(info->lpDirectory);
        if (!folder)
            return FailEx(info, SE_ERR_PNF);
        request->directory = *folder;
    }
    if (const int error = win::GetLauncher().Start(*request))
        return FailEx(info, ShellErrorOf(error));
    info->hInstApp = Result(kStarted);
    return TRUE;
}
