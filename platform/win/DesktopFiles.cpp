/*
 * Carries out desktop file calls on the host's file system. A program's path is mapped to a host
 * path first; calls that create or delete then open the containing folder and act on a name
 * relative to that descriptor, so check and change concern the same folder. An empty name means
 * the opened folder itself is the target. Outcomes are reported as a return value plus a last
 * error kept per thread, mostly translated from errno. The file calls and Sleep tell the observer
 * their arguments before acting.
 */
#include "platform/win/DesktopFiles.h"

#include "platform/win/DesktopCalls.h"
#include "platform/win/DrivePlace.h"
#include "platform/win/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;
// Null means that Sleep really waits.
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
        // ENOENT is read as a missing folder on the way. Callers that know the name itself is
        // missing choose ERROR_FILE_NOT_FOUND before coming here.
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
    // Null has to be caught before the path is handed on for mapping; callers report it like any
    // path that cannot be mapped.
    if (!path)
        return std::nullopt;
    std::optional<fs::path> host = win::MapDesktopPath(path);
    if (host) {
        std::error_code ignored;
        // This happens for every path that maps, even when a call only reads. A failure is ignored
        // here and surfaces in the operation that follows.
        fs::create_directories(win::DesktopDriveFolder(), ignored);
    }
    return host;
}

// Opens where a write or a delete lands (DrivePlace.h); on failure the reason is the last error.
std::optional<win::DrivePlace> Place(const fs::path& host)
{
    DWORD error = ERROR_SUCCESS;
    std::optional<win::DrivePlace> place = win::OpenDrivePlace(host, error);
    if (!place)
        t_lastError = error;
    return place;
}

// The place of a program's path, or nothing with the last error set: ERROR_BAD_PATHNAME for a path that
// maps to no host path, else why the place could not be opened.
std::optional<win::DrivePlace> PlaceOfPath(const char* path)
{
    const auto host = Map(path);
    if (!host) {
        t_lastError = ERROR_BAD_PATHNAME;
        return std::nullopt;
    }
    return Place(*host);
}

// What lies at a place's name, the name itself and not what a link there points to.
std::optional<struct stat> StatAt(const win::DrivePlace& place)
{
    struct stat info {};
    // With no name, the folder descriptor itself is examined. On failure errno is left as the
    // system call set it, and DeleteFileA reads it, so nothing that could change errno may come in
    // between.
    const int result = place.name.empty()
        ? ::fstat(place.folder.get(), &info)
        : ::fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW);
    if (result != 0)
        return std::nullopt;
    return info;
}

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        // A write may accept only part of the data, so the loop carries on from where it stopped.
        // A result of zero counts as failure, which keeps the loop from spinning forever.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyBytes(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // errno still holds the reason when this returns false, and CopyMapped turns it into the
        // last error.
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

// The copy is always a new file made where nothing is: a file in the way is removed first (unless
// failIfExists), and a link, a folder or anything else in the way is refused, never written through.
BOOL CopyMapped(const fs::path& source, const fs::path& target, BOOL failIfExists)
{
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the check for a regular
    // file below then refuses it.
    const win::FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat from {};
    if (!in.valid())
        return Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    // The check is made on the open descriptor, so the file examined is the file that gets read.
    if (::fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    const std::optional<win::DrivePlace> place = Place(target);
    // Place has already set the last error.
    if (!place)
        return FALSE;
    if (place->name.empty())
        return Fail(ERROR_ACCESS_DENIED);
    // When nothing is found, or the lookup fails, the exclusive create below decides and reports
    // any error.
    if (const std::optional<struct stat> there = StatAt(*place)) {
        // This must come before the removal: copying a file onto itself, even through another hard
        // link, would otherwise unlink a name of the source.
        if (SameFile(*there, from))
            return Fail(ERROR_SHARING_VIOLATION);
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS);
        if (!S_ISREG(there->st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        // ENOENT is accepted because the name being gone already is the state wanted here.
        if (::unlinkat(place->folder.get(), place->name.c_str(), 0) != 0 && errno != ENOENT)
            return Fail(ErrorFromErrno(errno));
    }
    // O_EXCL makes the create fail if something has appeared under the name since the removal. The
    // new file takes the source's permission bits, less those the process's umask clears.
    const win::FileDescriptor out(::openat(place->folder.get(), place->name.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, from.st_mode & 0777));
    if (!out.valid())
        return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
    if (!CopyBytes(in.get(), out.get())) {
        // The error is saved first because removing the partial copy may overwrite errno.
        const DWORD error = ErrorFromErrno(errno);
        ::unlinkat(place->folder.get(), place->name.c_str(), 0);
        return Fail(error);
    }
    return Succeed();
}

} // namespace

BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists)
{
    Observe("CopyFileA", {Text(existingFile), Text(newFile), std::to_string(failIfExists)});
    const auto source = Map(existingFile);
    const auto target = Map(newFile);
    // The copy starts only when both paths map, so a bad target leaves the source unopened.
    if (!source || !target)
        return Fail(ERROR_BAD_PATHNAME);
    return CopyMapped(*source, *target, failIfExists);
}

// Only a file is deleted: a folder, a link or anything else under the name stays.
BOOL DeleteFileA(const char* fileName)
{
    Observe("DeleteFileA", {Text(fileName)});
    const std::optional<win::DrivePlace> place = PlaceOfPath(fileName);
    if (!place)
        return FALSE;
    const std::optional<struct stat> there = StatAt(*place);
    // A missing name is reported as a missing file; the general translation would call it a
    // missing path.
    if (!there)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    if (place->name.empty() || !S_ISREG(there->st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (::unlinkat(place->folder.get(), place->name.c_str(), 0) != 0)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return Succeed();
}

BOOL CreateDirectoryA(const char* pathName, void*)
{
    Observe("CreateDirectoryA", {Text(pathName)});
    const std::optional<win::DrivePlace> place = PlaceOfPath(pathName);
    if (!place)
        return FALSE;
    // An empty name stands for a folder that was just opened, so it exists already.
    if (place->name.empty())
        return Fail(ERROR_ALREADY_EXISTS);
    if (::mkdirat(place->folder.get(), place->name.c_str(), 0777) != 0)
        return Fail(ErrorFromErrno(errno));
    return Succeed();
}

BOOL RemoveDirectoryA(const char* pathName)
{
    Observe("RemoveDirectoryA", {Text(pathName)});
    const std::optional<win::DrivePlace> place = PlaceOfPath(pathName);
    if (!place)
        return FALSE;
    if (place->name.empty())
        return Fail(ERROR_ACCESS_DENIED);
    // AT_REMOVEDIR limits this to empty folders: a file gives ERROR_ACCESS_DENIED and a folder
    // with contents ERROR_DIR_NOT_EMPTY.
    if (::unlinkat(place->folder.get(), place->name.c_str(), AT_REMOVEDIR) != 0)
        return Fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return Succeed();
}

DWORD GetFileAttributesA(const char* fileName)
{
    Observe("GetFileAttributesA", {Text(fileName)});
    const auto host = Map(fileName);
    struct stat info {};
    // stat follows links, so a link reports its target's attributes, unlike in the delete calls.
    // Any stat failure is reported as a missing file.
    if (!host || ::stat(host->c_str(), &info) != 0) {
        t_lastError = host ? ERROR_FILE_NOT_FOUND : ERROR_BAD_PATHNAME;
        return INVALID_FILE_ATTRIBUTES;
    }
    t_lastError = ERROR_SUCCESS;
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    // Read-only reflects whether this process may write, not a stored attribute, and it can be
    // combined with the directory flag.
    if (::access(host->c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A plain writable file has no flags, and the NORMAL value stands in so that the result is
    // never zero.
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
    const std::optional<std::string> text = win::DesktopPathOf(current);
    if (!text) {
        t_lastError = ERROR_BAD_PATHNAME;
        return 0;
    }
    t_lastError = ERROR_SUCCESS;
    // The two results count differently: the size needed includes the null, the size copied does
    // not. For the seven characters of C:\Temp, a buffer of 7 stays untouched and 8 is returned; a
    // buffer of 8 is filled and 7 is returned.
    if (!buffer || text->size() + 1 > bufferLength)
        return static_cast<DWORD>(text->size() + 1);
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return static_cast<DWORD>(text->size());
}

void Sleep(DWORD ms)
{
    Observe("Sleep", {std::to_string(ms)});
    // An installed sleeper takes over completely, so no real time passes here unless it waits
    // itself.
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

bool IsOwnFolder(const char* path)
{
    const auto host = Map(path);
    // Each step runs only if the one before succeeded, so any failure ends in false. Place may
    // change the last error on the way.
    const std::optional<DrivePlace> place = host ? Place(*host) : std::nullopt;
    const std::optional<struct stat> there = place ? StatAt(*place) : std::nullopt;
    // A link to a folder does not count, because StatAt looks at the name itself. The owner is
    // compared with the effective user.
    return there && S_ISDIR(there->st_mode) && there->st_uid == ::geteuid();
}

bool IsSameFile(const char* first, const char* second)
{
    const auto a = Map(first);
    const auto b = Map(second);
    struct stat infoA {};
    struct stat infoB {};
    // Links are followed, so a link and its target are the same file. If either path is unmapped
    // or missing the answer is false, and the last error is left alone.
    return a && b && ::stat(a->c_str(), &infoA) == 0 && ::stat(b->c_str(), &infoB) == 0 && SameFile(infoA, infoB);
}

// The sleeper is not owned: it must outlive its installation, and the returned pointer lets the
// caller put the earlier one back.
Sleeper* SetSleeper(Sleeper* sleeper)
{
    Sleeper* previous = g_sleeper;
    g_sleeper = sleeper;
    return previous;
}

} // namespace win
