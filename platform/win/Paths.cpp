#include "platform/win/Paths.h"

#include "platform/win/CString.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace win {

namespace {

fs::path g_driveFolder;
fs::path g_handheldFolder;

fs::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

fs::path DataHome()
{
    // The base directory convention asks that a relative XDG_DATA_HOME be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    return HomeFolder() / ".local" / "share";
}

fs::path FolderFromEnvironment(const char* variable, const char* leaf)
{
    if (const char* value = std::getenv(variable); value && *value)
        return fs::absolute(value);
    return DataHome() / "sdwlan" / leaf;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsValidName(std::string_view name)
{
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// A host name may hold a backslash, which a desktop path reads as a separator: "a\..\b" would name
// another folder. Such a name has no desktop path.
bool CanBeDesktopName(const std::string& name)
{
    return !name.empty() && name.find('\\') == std::string::npos && IsValidName(name);
}

// The names below the root; ".." takes one away but never climbs above the root.
std::optional<std::vector<std::string>> Components(std::string_view rest)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        const std::string_view name = rest.substr(start, end - start);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            if (!IsValidName(name))
                return std::nullopt;
            names.emplace_back(name);
        }
        start = end + 1;
    }
    return names;
}

std::optional<fs::path> UnderRoot(const fs::path& root, std::string_view rest)
{
    const auto names = Components(rest);
    if (!names)
        return std::nullopt;
    fs::path result = root;
    for (const std::string& name : *names)
        result /= name;
    return result;
}

bool HasDrive(std::string_view path)
{
    const auto letter = path.empty() ? 0 : static_cast<unsigned char>(path[0]);
    return path.size() >= 2 && path[1] == ':' && ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
}

char DriveLetter(std::string_view path)
{
    const char c = path[0];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::optional<std::string> CurrentDesktopDirectory()
{
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error)
        return std::nullopt;
    return DesktopPathOf(current);
}

// Without a trailing separator, so that a folder compares equal however it was spelled.
fs::path Normal(const fs::path& path)
{
    std::error_code error;
    fs::path normal = fs::weakly_canonical(fs::absolute(path), error).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

std::optional<std::string> JoinWithBackslashes(const fs::path& relative)
{
    std::string text;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".")
            continue;
        if (!CanBeDesktopName(part.string()))
            return std::nullopt;
        if (!text.empty())
            text += '\\';
        text += part.string();
    }
    return text;
}

} // namespace

fs::path DesktopDriveFolder()
{
    return g_driveFolder.empty() ? FolderFromEnvironment("WLAN_DESKTOP_DRIVE", "drive_c") : g_driveFolder;
}

void SetDesktopDriveFolder(const fs::path& folder)
{
    g_driveFolder = folder.empty() ? fs::path() : fs::absolute(folder);
}

fs::path HandheldRootFolder()
{
    return g_handheldFolder.empty() ? FolderFromEnvironment("WLAN_HANDHELD_ROOT", "handheld") : g_handheldFolder;
}

void SetHandheldRootFolder(const fs::path& folder)
{
    g_handheldFolder = folder.empty() ? fs::path() : fs::absolute(folder);
}

std::optional<fs::path> MapDesktopPath(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (HasDrive(path)) {
        const char letter = DriveLetter(path);
        if (letter == 'C')
            return UnderRoot(DesktopDriveFolder(), path.substr(2));
        if (letter == kHostDrive)
            return UnderRoot("/", path.substr(2));
        return std::nullopt;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return std::nullopt; // a network path: this desktop has no network shares
    const std::optional<std::string> current = CurrentDesktopDirectory();
    if (!current)
        return std::nullopt; // a current folder that has no desktop path is no base for one
    if (!path.empty() && IsSeparator(path[0]))
        return MapDesktopPath(current->substr(0, 2) + std::string(path));
    return MapDesktopPath(*current + "\\" + std::string(path));
}

std::optional<fs::path> MapHandheldPath(std::u16string_view path)
{
    const std::string text = CString(path).ToUtf8();
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return UnderRoot(HandheldRootFolder(), text);
}

std::vector<fs::path> SharedHandheldFolders()
{
    const char* chosen = std::getenv("WLAN_HANDHELD_ROOT");
    if (!g_handheldFolder.empty() || (chosen && *chosen))
        return {};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::vector<fs::path> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        // As with XDG_DATA_HOME, the base directory convention ignores relative entries.
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(fs::path(folder) / "sdwlan" / "handheld");
        start = end + 1;
    }
    return folders;
}

std::optional<fs::path> FindHandheldFile(std::u16string_view path)
{
    const std::optional<fs::path> own = MapHandheldPath(path);
    std::error_code error;
    if (!own || fs::exists(*own, error))
        return own;
    const std::string text = CString(path).ToUtf8();
    for (const fs::path& folder : SharedHandheldFolders()) {
        const std::optional<fs::path> shared = UnderRoot(folder, text);
        if (shared && fs::exists(*shared, error))
            return shared;
    }
    return own;
}

std::optional<fs::path> MapChosenFilePath(std::u16string_view path)
{
    if (!path.empty() && path[0] == u'\\')
        return MapHandheldPath(path);
    const std::string utf8 = CString(path).ToUtf8();
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<std::string> DesktopPathOf(const fs::path& hostPath)
{
    const fs::path host = Normal(hostPath);
    const fs::path drive = Normal(DesktopDriveFolder());
    const fs::path inside = host.lexically_relative(drive);
    const bool onDrive = !inside.empty() && *inside.begin() != "..";
    const std::optional<std::string> names = JoinWithBackslashes(onDrive ? inside : host.relative_path());
    if (!names)
        return std::nullopt;
    return std::string(1, onDrive ? 'C' : kHostDrive) + ":\\" + *names;
}

} // namespace win
