// Desktop paths ("C:\...") and handheld paths ("\My Documents\...") are Windows-shaped text; their files
// live on this host under two folders. The mapping never leaves the folder a path is mapped into: ".."
// stops at the root, as it does on the devices themselves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The folder that stands for the desktop's drive C:. SetDesktopDriveFolder (the program's --drive option)
// wins, then the environment's WLAN_DESKTOP_DRIVE, then $XDG_DATA_HOME/sdwlan/drive_c
// (~/.local/share/sdwlan/drive_c). An empty folder restores the environment's choice.
std::filesystem::path DesktopDriveFolder();
void SetDesktopDriveFolder(const std::filesystem::path& folder);

// The folder that stands for the handheld's file system root: SetHandheldRootFolder, then the
// environment's WLAN_HANDHELD_ROOT, then $XDG_DATA_HOME/sdwlan/handheld.
std::filesystem::path HandheldRootFolder();
void SetHandheldRootFolder(const std::filesystem::path& folder);

// The drive letter under which folders of this host outside the drive folder are seen: "Z:\home\me" is
// /home/me. It lets a program started in any folder name its current directory as a desktop path.
constexpr char kHostDrive = 'Z';

// Maps a desktop path: "C:\a\b" (either separator, any letter case) lies under the drive folder,
// "Z:\a\b" under the host's root; a path rooted without a drive ("\a") or relative ("a\b") is taken
// against the current directory as GetCurrentDirectoryA reports it (refused when it has none).
// Repeated separators count as one and "." is dropped. Empty for other drives, network paths, and names
// holding a character that no Windows file name may hold. The desktop's 8-bit text is UTF-8, as host file names are.
std::optional<std::filesystem::path> MapDesktopPath(std::string_view path);

// Maps a handheld path (UTF-16): the handheld has one root and no current directory, so every path
// lies under the handheld root folder.
std::optional<std::filesystem::path> MapHandheldPath(std::u16string_view path);

// The folders where installed packages keep handheld files for every user (a shortcut and what it starts):
// sdwlan/handheld in each folder of $XDG_DATA_DIRS (/usr/local/share and /usr/share when it is unset), in
// that order. None when the handheld root was chosen (SetHandheldRootFolder, WLAN_HANDHELD_ROOT): a chosen
// root stands alone.
std::vector<std::filesystem::path> SharedHandheldFolders();

// An existing handheld file: under the handheld root, else under the first shared folder that holds it;
// the mapping under the root when none does.
std::optional<std::filesystem::path> FindHandheldFile(std::u16string_view path);

// A file name as a file dialog or an automation script gives it: rooted in a backslash, a handheld path;
// anything else, a path of this host (UTF-16, kept as UTF-8 on the host).
std::optional<std::filesystem::path> MapChosenFilePath(std::u16string_view path);

// The desktop path under which a host path is seen: "C:\..." inside the drive folder, "Z:\..." outside.
// A drive's root ends with its backslash ("C:\"), other folders do not. Empty when a name on the way
// holds a character that a desktop path cannot carry (a backslash among them): such a folder has no
// desktop path, rather than one that names another folder.
std::optional<std::string> DesktopPathOf(const std::filesystem::path& hostPath);

} // namespace win
