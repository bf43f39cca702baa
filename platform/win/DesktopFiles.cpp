#include "platform/win/DesktopFiles.h"

#include "platform/win/DesktopCalls.h"
#include "platform/win/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;
win::Sleeper* g_sleeper = nullptr;

std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

void Observe(const char* function, std::vector<std::string> arguments)
{
    if (win::DesktopCallObserver* observer = win::GetDesktopCallObserver())
        observer->OnCall({function, std::move(arguments)});
}

BOOL Fail(DWORD error)
{
    t_lastError = error;
    return FALSE;
}

BOOL Succeed()
{
    t_lastError = ERROR_SUCCESS;
    return TRUE;
}

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTDIR:
    case EROFS:
    case EBUSY:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// A drive's root always exists on the desktop; here its folder is made the first time a path needs it.
std::optional<fs::path> Map(const char* path)
{
    if (!path)
        return std::nullopt;
    std::optional<fs::path> host = win::MapDesktopPath(path);
    if (host) {
        std::error_code ignored;
        fs::create_directories(win::DesktopDriveFolder(), ignored);
    }
    return host;
}

bool IsDirectory(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

BOOL CopyMapped(const fs::path& source, const fs::path& target, BOOL failIfExists)
{
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return Fail(fs::exists(source, error) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    if (IsDirectory(target))
        return Fail(ERROR_ACCESS_DENIED);
    if (!IsDirectory(target.parent_path()))
        return Fail(ERROR_PATH_NOT_FOUND);
    const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    if (!fs::copy_file(source, target, options, error))
        return Fail(error == std::errc::file_exists ? ERROR_FILE_EXISTS : ErrorFromErrno(error.value()));
    return Succeed();
}

} // namespace

BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists)
{
    Observe("CopyFileA", {Text(existingFile), Text(newFile), std::to_string(failIfExists)});
    const auto source = Map(existingFile);
    const auto target = Map(newFile);
    if (!source || !target)
        return Fail(ERROR_BAD_PATHNAME);
    return CopyMapped(*source, *target, failIfExists);
}

BOOL DeleteFileA(const char* fileName)
{
    Observe("DeleteFileA", {Text(fileName)});
    const auto host = Map(fileName);
    if (!host)
        return Fail(ERROR_BAD_PATHNAME);
    if (IsDirectory(*host))
        return Fail(ERROR_ACCESS_DENIED);
    if (::unlink(host->c_str()) != 0)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return Succeed();
}

BOOL CreateDirectoryA(const char* pathName, void*)
{
    Observe("CreateDirectoryA", {Text(pathName)});
    const auto host = Map(pathName);
    if (!host)
        return Fail(ERROR_BAD_PATHNAME);
    if (::mkdir(host->c_str(), 0777) != 0)
        return Fail(ErrorFromErrno(errno));
    return Succeed();
}

BOOL RemoveDirectoryA(const char* pathName)
{
    Observe("RemoveDirectoryA", {Text(pathName)});
    const auto host = Map(pathName);
    if (!host)
        return Fail(ERROR_BAD_PATHNAME);
    if (::rmdir(host->c_str()) != 0)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return Succeed();
}

DWORD GetFileAttributesA(const char* fileName)
{
    Observe("GetFileAttributesA", {Text(fileName)});
    const auto host = Map(fileName);
    struct stat info {};
    if (!host || ::stat(host->c_str(), &info) != 0) {
        t_lastError = host ? ERROR_FILE_NOT_FOUND : ERROR_BAD_PATHNAME;
        return INVALID_FILE_ATTRIBUTES;
    }
    t_lastError = ERROR_SUCCESS;
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (::access(host->c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer)
{
    Observe("GetCurrentDirectoryA", {std::to_string(bufferLength)});
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) {
        t_lastError = ErrorFromErrno(error.value());
        return 0;
    }
    const std::string text = win::DesktopPathOf(current);
    t_lastError = ERROR_SUCCESS;
    if (!buffer || text.size() + 1 > bufferLength)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

void Sleep(DWORD ms)
{
    Observe("Sleep", {std::to_string(ms)});
    if (g_sleeper)
        g_sleeper->Sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

namespace win {

Sleeper* SetSleeper(Sleeper* sleeper)
{
    Sleeper* previous = g_sleeper;
    g_sleeper = sleeper;
    return previous;
}

} // namespace win
