// The registry store file is shared with other processes and may be damaged or replaced: whatever its
// bytes, opening it and reading or writing keys must end in a result code, never a crash.
#include "platform/ndis/DriverParameters.h"
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Function-local statics make one folder and path on the first call, and every later input reuses
// them. The file's path is built from the folder, so the folder must stay declared first.
const std::string& StoreFile()
{
    static const test::TempFolder folder;
    static const std::string file = folder.File("registry.db").string();
    return file;
}

void WriteStore(const std::uint8_t* data, std::size_t size)
{
    // A journal left by the previous input would be replayed into this one.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((StoreFile() + suffix).c_str());
    std::FILE* out = std::fopen(StoreFile().c_str(), "wb");
    if (!out)
        std::abort();
    // An empty input leaves a store file of zero bytes, since opening with "wb" has already
    // truncated it.
    if (size > 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
}

void ReadParms()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, ndis::parameter::KEY, 0, 0, &key) != ERROR_SUCCESS)
        return;
    for (LPCTSTR name :
         {ndis::parameter::RATE, ndis::parameter::SSID, ndis::parameter::DEBUG_MODULE, ndis::parameter::POWER_MODE}) {
        // Four bytes hold two UTF-16 units, so longer text meets the too-small case before the
        // large buffer is tried. The query overwrites the size, which is why it is set again in
        // between.
        BYTE small[4];
        DWORD size = sizeof small;
        DWORD type = 0;
        RegQueryValueEx(key, name, nullptr, &type, small, &size);
        BYTE large[260];
        size = sizeof large;
        RegQueryValueEx(key, name, nullptr, &type, large, &size);
    }
    RegCloseKey(key);
}

void WalkKeys(HKEY key, int depth)
{
    // Damaged bytes could describe a very wide or deep tree, so the walk takes at most 16 subkeys
    // per key and stops at depth 4. A child that will not open is skipped.
    for (DWORD i = 0; i < 16 && depth < 4; ++i) {
        char16_t name[260];
        DWORD length = 260;
        if (RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return;
        HKEY child = nullptr;
        if (RegOpenKeyEx(key, name, 0, 0, &child) == ERROR_SUCCESS) {
            WalkKeys(child, depth + 1);
            RegCloseKey(child);
        }
    }
}

void WriteParms()
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, ndis::parameter::KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    // The text "15" as little-endian UTF-16 with its terminator, six bytes in all.
    const BYTE rate[] = {'1', 0, '5', 0, 0, 0};
    RegSetValueEx(key, ndis::parameter::RATE, 0, REG_SZ, rate, sizeof rate);
    RegDeleteValue(key, ndis::parameter::SSID);
    RegCloseKey(key);
    RegDeleteKey(HKEY_LOCAL_MACHINE, u"Drivers\\Active");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteStore(data, size);
    win::SetRegistryPath(StoreFile());
    // Reading comes before writing, so the reads meet the input's bytes before WriteParms changes
    // the store.
    ReadParms();
    WalkKeys(HKEY_LOCAL_MACHINE, 0);
    WriteParms();
    // Closed before returning, because the next input deletes and rewrites the same file.
    win::CloseRegistry();
    return 0;
}
