// Where a desktop file call that writes or deletes lands on this host. Anyone who can write in the drive
// folder could put a link there and aim such a call at a file elsewhere, so below the drive folder no
// link is followed: each folder on the way is opened as a real folder, and the call acts on the last
// name relative to the folder that holds it. Folders of the host drive are the host's own and are
// opened as the host resolves them.
#pragma once

#include "platform/win/WinTypes.h"

#include <filesystem>
#include <optional>
#include <string>

namespace win {

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

struct DrivePlace {
    FileDescriptor folder; // the folder that holds name
    std::string name;      // empty for a drive's root itself
};

// Opens the folder that holds hostPath's last name (hostPath as MapDesktopPath gives it). On failure
// error is the desktop's reason: ERROR_PATH_NOT_FOUND for a missing folder or anything else that is
// not a real folder on the way (a link among them), ERROR_ACCESS_DENIED for a folder it may not enter.
std::optional<DrivePlace> OpenDrivePlace(const std::filesystem::path& hostPath, DWORD& error);

} // namespace win
