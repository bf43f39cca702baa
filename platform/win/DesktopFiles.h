// The desktop's file calls on 8-bit paths (see Paths.h for where the files live), with the desktop's
// results: TRUE or FALSE and the reason in GetLastError.
#pragma once

#include "platform/win/WinTypes.h"

// Error codes the file calls leave in GetLastError, beside those of WinTypes.h.
constexpr LONG ERROR_SHARING_VIOLATION = 32;
constexpr LONG ERROR_FILE_EXISTS = 80;
constexpr LONG ERROR_DIR_NOT_EMPTY = 145;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_BAD_PATHNAME = 161;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Calls that write or delete never follow a link below the drive folder (DrivePlace.h).
//
// Copies existingFile to newFile; an existing newFile is replaced unless failIfExists. The copy is made
// as a new file: a link, a folder or the source itself under newFile's name is refused.
BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists);
// Deletes a file (not a folder, nor a link).
BOOL DeleteFileA(const char* fileName);
// Creates one folder; its parent must exist. security is ignored.
BOOL CreateDirectoryA(const char* pathName, void* security);
// Removes an empty folder.
BOOL RemoveDirectoryA(const char* pathName);
// INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD GetFileAttributesA(const char* fileName);
// Writes the current directory as a desktop path into buffer and returns its length without the null.
// When bufferLength is too small the buffer is left alone and the size needed, with the null, is
// returned. Folders outside the drive folder are reported on the host drive (Paths.h). A folder that has
// no desktop path (Paths.h) gives 0 and ERROR_BAD_PATHNAME.
DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer);
// Suspends the caller for ms milliseconds, through the installed sleeper.
void Sleep(DWORD ms);
DWORD GetLastError();
void SetLastError(DWORD error);

namespace win {

// Where Sleep goes: the default blocks the thread; a program on a virtual clock advances that instead.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void Sleep(DWORD ms) = 0;
};

// Installs sleeper and returns the previous one; nullptr restores the blocking default.
Sleeper* SetSleeper(Sleeper* sleeper);

// True when path is a real folder, not a link to one, that belongs to the user running the program: a
// folder in which no one else can steer the program's files elsewhere.
bool IsOwnFolder(const char* path);

// True when both desktop paths reach the same file or folder on this host, however they are spelled
// and through whatever links.
bool IsSameFile(const char* first, const char* second);

} // namespace win
