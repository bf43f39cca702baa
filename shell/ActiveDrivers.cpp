#include "shell/ActiveDrivers.h"

#include "platform/win/Registry.h"

#include <algorithm>
#include <functional>

namespace shell {
namespace {

constexpr const char16_t* kActiveKey = u"Drivers\\Active\\";
// Values are read with the fixed buffers the utility has always used: 260 bytes.
constexpr DWORD kValueBytes = 260;
constexpr DWORD kSubkeyChars = 260;

class OpenKey {
public:
    explicit OpenKey(const CString& path)
    {
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~OpenKey()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY get() const { return m_key; }
    explicit operator bool() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

// A REG_SZ value of at most kValueBytes bytes, up to its first null.
std::optional<CString> ReadText(HKEY key, const char16_t* valueName)
{
    BYTE buffer[kValueBytes] = {};
    DWORD size = kValueBytes;
    DWORD type = REG_NONE;
    if (RegQueryValueEx(key, valueName, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::u16string text;
    for (DWORD i = 0; i + 1 < size && i + 1 < kValueBytes; i += 2) {
        auto const c = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
        if (c == u'\0')
            break;
        text.push_back(c);
    }
    return CString(std::move(text));
}

// Calls visit with each entry's open key until it returns true; whether one did.
bool ForEachEntry(const std::function<bool(HKEY entry)>& visit)
{
    OpenKey const active(kActiveKey);
    if (!active)
        return false;
    for (DWORD index = 0;; ++index) {
        char16_t name[kSubkeyChars] = {};
        DWORD length = kSubkeyChars;
        LONG const rc = RegEnumKeyEx(active.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            return false;
        length = std::min(length, kSubkeyChars - 1);
        OpenKey const entry(CString(kActiveKey) + CString(name, static_cast<int>(length)) + u"\\");
        if (entry && visit(entry.get()))
            return true;
    }
}

} // namespace

std::optional<CString> FindDriverKeyOfDevice(const CString& deviceName)
{
    std::optional<CString> driverKey;
    bool const found = ForEachEntry([&](HKEY entry) {
        auto const name = ReadText(entry, u"Name");
        if (!name || !(*name == deviceName))
            return false;
        driverKey = ReadText(entry, u"Key");
        return true;
    });
    return found ? driverKey : std::nullopt;
}

bool IsCardClientDriverActive()
{
    return ForEachEntry([](HKEY entry) {
        auto const key = ReadText(entry, u"Key");
        return key && *key == kCardClientDriverKey;
    });
}

std::vector<CString> FindCardDeviceNames()
{
    std::vector<CString> names;
    ForEachEntry([&](HKEY entry) {
        auto const key = ReadText(entry, u"Key");
        auto const name = ReadText(entry, u"Name");
        if (key && name && *key == kCardClientDriverKey)
            names.push_back(*name);
        return false;
    });
    return names;
}

} // namespace shell
