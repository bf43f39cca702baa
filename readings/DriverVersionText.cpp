/*
 * Turns a stored version text into a fixed-width one: a scanner takes four signed decimal numbers,
 * separated by dots, from the start of the text, and the formatter prints them again or hands the
 * text back unchanged when the scan fails. One position runs through the whole scan, so each
 * number starts where the last one stopped.
 */
#include "readings/DriverVersionText.h"

#include <climits>
#include <cstddef>

namespace readings {
namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// One "%d" conversion at pos; pos moves past it.
std::optional<int> ScanNumber(std::u16string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    if (pos >= text.size() || !IsDigit(text[pos]))
        return std::nullopt;
    long long value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + (text[pos++] - u'0');
        // Stopping here keeps a long run of digits from overflowing the long long, yet lets
        // 2147483648 through so that -2147483648 can still be formed.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<std::array<int, 4>> ScanVersionNumbers(std::u16string_view text)
{
    std::array<int, 4> numbers{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            // The dot must follow the digits directly: "1 .2.3.4" fails, while "1. 2.3.4" passes
            // because ScanNumber skips blanks.
            if (pos >= text.size() || text[pos] != u'.')
                return std::nullopt;
            ++pos;
        }
        std::optional<int> number = ScanNumber(text, pos);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

CString FormatDriverVersion(const CString& stored)
{
    std::optional<std::array<int, 4>> numbers = ScanVersionNumbers(stored.view());
    if (!numbers)
        return stored;
    const std::array<int, 4>& n = *numbers;
    return FormatString(u"%d.%02d.%02d.%04d", n[0], n[1], n[2], n[3]);
}

} // namespace readings
