#include "platform/win/DrivePlace.h"

#include "platform/win/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

DWORD FolderError(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
}

} // namespace

std::optional<DrivePlace> OpenDrivePlace(const fs::path& hostPath, DWORD& error)
{
    fs::path drive = DesktopDriveFolder().lexically_normal();
    if (!drive.has_filename() && drive.has_relative_path())
        drive = drive.parent_path();
    const fs::path inside = hostPath.lexically_normal().lexically_relative(drive);
    const bool onDrive = !inside.empty() && *inside.begin() != "..";
    if (!onDrive) {
        FileDescriptor folder(::open(hostPath.parent_path().c_str(), kFolderFlags));
        if (!folder.valid()) {
            error = FolderError(errno);
            return std::nullopt;
        }
        return DrivePlace{std::move(folder), hostPath.filename().string()};
    }
    // The drive folder itself is the user's choice and may be reached through links.
    FileDescriptor folder(::open(drive.c_str(), kFolderFlags));
    int failure = folder.valid() ? 0 : errno;
    std::string name;
    for (const fs::path& part : inside) {
        if (part == "." || part.empty())
            continue;
        if (!failure && !name.empty()) {
            folder = FileDescriptor(::openat(folder.get(), name.c_str(), kFolderFlags | O_NOFOLLOW));
            failure = folder.valid() ? 0 : errno;
        }
        name = part.string();
    }
    if (failure) {
        error = FolderError(failure);
        return std::nullopt;
    }
    return DrivePlace{std::move(folder), name};
}

} // namespace win
