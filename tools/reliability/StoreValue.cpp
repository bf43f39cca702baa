#include "tools/reliability/StoreValue.h"

#include "platform/ndis/DriverParameters.h"

#include <vector>

namespace reliability {

LONG OpenParms(HKEY& key)
{
    return RegCreateKeyEx(HKEY_LOCAL_MACHINE, ndis::parameter::KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr, &key, nullptr);
}

LONG WriteNumber(HKEY key, const std::u16string& name, unsigned long value)
{
    const std::string digits = std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    return RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

std::optional<unsigned long> ReadNumber(HKEY key, const std::u16string& name)
{
    char16_t text[32] = {};
    DWORD size = sizeof text - sizeof(char16_t);
    DWORD type = 0;
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    unsigned long value = 0;
    bool any = false;
    for (const char16_t* c = text; *c; ++c) {
        if (*c < u'0' || *c > u'9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(*c - u'0');
        any = true;
    }
    return any ? std::optional<unsigned long>(value) : std::nullopt;
}

} // namespace reliability
