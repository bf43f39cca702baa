// The registry under HKEY_LOCAL_MACHINE, kept in one SQLite file (the "store") with the handheld's
// semantics: key and value names compare case-insensitively, REG_SZ data is UTF-16LE with its
// terminating null, REG_DWORD is 4 little-endian bytes, and the result codes are the system's.
#pragma once

#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <string>

struct RegKeyHandle;
using HKEY = RegKeyHandle*;

// The one predefined root this system uses.
extern HKEY const HKEY_LOCAL_MACHINE;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// Every call returns ERROR_SUCCESS or a system error code: ERROR_FILE_NOT_FOUND for a missing key or
// value, ERROR_MORE_DATA when the caller's buffer is too small (the size needed is written back),
// ERROR_NO_MORE_ITEMS at the end of an enumeration, ERROR_INVALID_HANDLE for a bad key handle,
// ERROR_BADDB when the store cannot be used. Sub-key paths are separated by '\'.
LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, DWORD access,
                    void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// data may be null to ask for the size; type may be null. On ERROR_MORE_DATA *dataSize holds the size needed.
LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCTSTR valueName);
// Enumerates sub-keys in name order. nameLength is in characters, counting the terminating null on the way
// in and not counting it on the way out.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameLength, DWORD* reserved, LPTSTR keyClass,
                  DWORD* classLength, void* lastWriteTime);
// Deletes the sub-key with all that lies below it.
LONG RegDeleteKey(HKEY key, LPCTSTR subKey);

namespace win {

// Where the store lives. The first call of any Reg* function opens it; SetRegistryPath before that (or
// after CloseRegistry) chooses the file. Without a path set: $WLAN_STORE, else
// $XDG_STATE_HOME/sdwlan/registry.db, else ~/.local/state/sdwlan/registry.db.
void SetRegistryPath(const std::string& path);
std::string GetRegistryPath();
// Closes the store; open keys become invalid handles.
void CloseRegistry();
// The last error's readable text, naming the file, for the program to report (empty when none).
std::string GetRegistryErrorText();
// Opens the store now; empty when it can be used, else the reason, naming the file.
std::string CheckRegistry();
// Opens the store and runs SQLite's integrity check over it; empty when it holds, else the reason,
// naming the file.
std::string CheckRegistryIntegrity();

} // namespace win
