#include "platform/base/SsidText.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

namespace base {

namespace {

// More than any survey list shows at once.
constexpr std::size_t kRemembered = 64;

struct Shown {
    std::mutex mutex;
    std::deque<std::pair<std::u16string, std::string>> names; // newest first
};

Shown& ShownNames()
{
    static Shown shown;
    return shown;
}

// Every character of the text has a code page 1252 byte.
bool FitsCp1252(const CString& text, const std::string& bytes)
{
    return win::Cp1252ToUtf16(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())).view() ==
        text.view();
}

} // namespace

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t b = bytes[i];
        std::size_t extra = 0;
        std::uint32_t low = 0x80;
        std::uint32_t high = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (bytes.size() - i - 1 < extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const std::uint8_t c = bytes[i + k];
            const std::uint32_t lo = k == 1 ? low : 0x80;
            const std::uint32_t hi = k == 1 ? high : 0xBF;
            if (c < lo || c > hi)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

CString SsidText(std::span<const std::uint8_t> bytes)
{
    const std::string raw(bytes.begin(), bytes.end());
    CString text = IsUtf8(bytes) ? CString::FromUtf8(raw) : win::Cp1252ToUtf16(bytes);
    Shown& shown = ShownNames();
    std::lock_guard lock(shown.mutex);
    auto& names = shown.names;
    names.erase(std::remove_if(names.begin(), names.end(), [&](const auto& n) { return n.first == text.view(); }),
                names.end());
    names.emplace_front(std::u16string(text.view()), raw);
    if (names.size() > kRemembered)
        names.pop_back();
    return text;
}

std::string SsidBytes(const CString& text)
{
    {
        Shown& shown = ShownNames();
        std::lock_guard lock(shown.mutex);
        for (const auto& [name, bytes] : shown.names)
            if (name == text.view())
                return bytes;
    }
    std::string cp1252 = win::Utf16ToCp1252(text);
    return FitsCp1252(text, cp1252) ? cp1252 : text.ToUtf8();
}

} // namespace base
