// The driver-parameter store: the card driver's own registry values, kept as 8-bit text in UTF-16
// strings except DebugModule, which the driver reads as a number.
#include "adapter/CWlanAdapter.h"

#include "platform/base/SsidText.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/CodePage.h"
#include "platform/win/IpHelper.h"
#include "platform/win/Prompt.h"
#include "platform/win/Registry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr DWORD VALUE_BUFFER_BYTES = 260;
constexpr int VALUE_BUFFER_UNITS = VALUE_BUFFER_BYTES / 2;
// A string value keeps at most this many characters before its terminating null.
constexpr int MAX_STORED_CHARACTERS = 259;

// Closes the key on every path out.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Decimal text to a signed 32-bit number the way the C runtime's atoi reads it: leading blanks, an
// optional sign, digits up to the first other character, 0 without digits. Too many digits wrap.
std::int32_t DecimalToInt32(const CString& text)
{
    std::u16string_view s = text.view();
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    std::uint32_t magnitude = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        magnitude = magnitude * 10U + static_cast<std::uint32_t>(s[i] - u'0');
    if (negative)
        magnitude = 0U - magnitude;
    return static_cast<std::int32_t>(magnitude);
}

// The stored UTF-16 units hold 8-bit text: only the low byte of each unit counts, and the text ends at
// the first unit whose low byte is 0. The SSID's bytes read as an SSID's do everywhere else.
CString NarrowStoredText(const CString& name, const BYTE* data)
{
    std::vector<std::uint8_t> bytes;
    for (int unit = 0; unit < VALUE_BUFFER_UNITS; ++unit) {
        const BYTE low = data[2 * unit];
        if (low == 0)
            break;
        bytes.push_back(low);
    }
    return name.CompareNoCase(ndis::parameter::SSID) == 0 ? base::SsidText(bytes) : win::Cp1252ToUtf16(bytes);
}

std::vector<BYTE> StringValueBytes(const CString& value)
{
    const int length = value.GetLength() < MAX_STORED_CHARACTERS ? value.GetLength() : MAX_STORED_CHARACTERS;
    std::vector<BYTE> bytes(static_cast<std::size_t>(length + 1) * 2, 0);
    for (int i = 0; i < length; ++i) {
        const char16_t c = value.GetAt(i);
        bytes[2 * static_cast<std::size_t>(i)] = static_cast<BYTE>(c & 0xFF);
        bytes[2 * static_cast<std::size_t>(i) + 1] = static_cast<BYTE>(c >> 8);
    }
    return bytes;
}

std::vector<BYTE> NumberValueBytes(std::int32_t number)
{
    const auto u = static_cast<std::uint32_t>(number);
    return {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16), static_cast<BYTE>(u >> 24)};
}

} // namespace

std::u16string CWlanAdapter::ParameterKeyOf(std::u16string_view bindingName)
{
    return u"Comm\\" + std::u16string(bindingName) + u"\\Parms";
}

void CWlanAdapter::SetBindingName(std::u16string_view bindingName)
{
    m_bindingName = bindingName;
}

std::u16string CWlanAdapter::GetParameterKey() const
{
    return IsKernelCard() ? ParameterKeyOf(m_bindingName) : std::u16string(PARAMETER_KEY);
}

bool CWlanAdapter::IsKernelCard() const
{
    return !m_bindingName.empty() && win::CardDriverOf(CString(m_bindingName)) == win::CardDriver::Kernel;
}

BOOL CWlanAdapter::ReadParameter(const CString& name, CString* value, BOOL showError)
{
    OpenKey key;
    BYTE data[VALUE_BUFFER_BYTES] = {};
    DWORD size = VALUE_BUFFER_BYTES;
    LONG result = RegOpenKeyEx(HKEY_LOCAL_MACHINE, GetParameterKey().c_str(), 0, KEY_READ, key.out());
    if (result == ERROR_SUCCESS)
        result = RegQueryValueEx(key.get(), name, nullptr, nullptr, data, &size);
    if (result != ERROR_SUCCESS) {
        if (showError)
            AfxMessageBox(FormatString(u"registry of the item named '%s' can't be read", name));
        return FALSE;
    }
    *value = NarrowStoredText(name, data);
    return TRUE;
}

void CWlanAdapter::WriteParameter(const CString& name, const CString& value, BOOL showError)
{
    const bool isNumber = name.CompareNoCase(ndis::parameter::DEBUG_MODULE) == 0;
    const std::vector<BYTE> bytes = isNumber ? NumberValueBytes(DecimalToInt32(value)) : StringValueBytes(value);

    // Created when missing, so that a first start with an empty store keeps the setting.
    OpenKey key;
    LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, GetParameterKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_WRITE, nullptr, key.out(), nullptr);
    if (result == ERROR_SUCCESS)
        result = RegSetValueEx(key.get(), name, 0, isNumber ? REG_DWORD : REG_SZ, bytes.data(),
                               static_cast<DWORD>(bytes.size()));
    if (result != ERROR_SUCCESS && showError)
        AfxMessageBox(FormatString(u"registry %s can't be set, code:%d", name, result));
}
