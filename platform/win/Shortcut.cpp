#include "platform/win/Shortcut.h"

#include "platform/win/CodePage.h"

namespace win {

namespace {

// The first line: up to a line end or a null.
std::u16string_view FirstLine(std::u16string_view text)
{
    const std::size_t end = text.find_first_of(std::u16string_view(u"\r\n\0", 3));
    return end == std::u16string_view::npos ? text : text.substr(0, end);
}

std::u16string_view TrimBlanks(std::u16string_view text)
{
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<CString> ParseShortcut(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || bytes.size() > kMaxShortcutBytes)
        return std::nullopt;
    const CString decoded = Cp1252ToUtf16(bytes);
    const std::u16string_view line = FirstLine(decoded.view());
    std::size_t digits = 0;
    std::size_t count = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') {
        if (digits == kMaxShortcutDigits)
            return std::nullopt;
        count = count * 10 + static_cast<std::size_t>(line[digits] - u'0');
        ++digits;
    }
    if (digits == 0 || count == 0 || digits >= line.size() || line[digits] != u'#')
        return std::nullopt;
    std::u16string_view command = line.substr(digits + 1);
    if (command.size() > count)
        command = command.substr(0, count);
    command = TrimBlanks(command);
    if (command.empty())
        return std::nullopt;
    return CString(command);
}

} // namespace win
