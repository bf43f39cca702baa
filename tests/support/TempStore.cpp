/*
 * Points the process's registry at a database file in a fresh temporary folder, and reads and
 * writes raw values there through the ordinary registry calls. The store is chosen per process, so
 * the static helpers act on whichever one is current. Any store still open is closed before the
 * path changes.
 */
#include "tests/support/TempStore.h"

#include "platform/win/Registry.h"

namespace test {

namespace {

class KeyGuard {
public:
    // Closes the key on the early returns too; it stays null when opening failed.
    ~KeyGuard()
    {
        if (key)
            RegCloseKey(key);
    }
    HKEY key = nullptr;
};

} // namespace

TempStore::TempStore() : m_folder(m_temp.Path().string()), m_path(m_temp.File("registry.db").string())
{
    win::CloseRegistry();
    win::SetRegistryPath(m_path);
}

// The store is closed before the folder that holds it goes.
TempStore::~TempStore()
{
    win::CloseRegistry();
}

std::optional<StoredValue> TempStore::Read(const char16_t* key, const char16_t* name)
{
    KeyGuard guard;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &guard.key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // A query without a buffer gives the size, which the second query needs to fill one.
    if (RegQueryValueEx(guard.key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    StoredValue value{type, std::vector<std::uint8_t>(size)};
    if (RegQueryValueEx(guard.key, name, nullptr, &type, value.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second query writes back the byte count, and the data is cut to it.
    value.data.resize(size);
    return value;
}

bool TempStore::Write(const char16_t* key, const char16_t* name, DWORD type, const std::vector<std::uint8_t>& data)
{
    KeyGuard guard;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &guard.key,
                       nullptr) != ERROR_SUCCESS)
        return false;
    return RegSetValueEx(guard.key, name, 0, type, data.data(), static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool TempStore::WriteText(const char16_t* key, const char16_t* name, const std::u16string& text)
{
    std::vector<std::uint8_t> data;
    for (char16_t c : text) {
        // Low byte first: u'A' (0x0041) is stored as 41 00.
        data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return Write(key, name, REG_SZ, data);
}

} // namespace test
