#include "platform/base/HexNumber.h"

#include <cstddef>

namespace base {
namespace {

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r';
}

int HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

template <typename Text>
DWORD Parse(const Text& text)
{
    std::size_t at = 0;
    auto const peek = [&text, &at](std::size_t ahead = 0) -> char32_t {
        return at + ahead < text.size() ? static_cast<char32_t>(text[at + ahead]) : U'\0';
    };
    while (IsBlank(peek()))
        ++at;
    bool negative = false;
    if (peek() == U'+' || peek() == U'-') {
        negative = peek() == U'-';
        ++at;
    }
    // "0x" is a prefix only when a digit follows; otherwise the "0" is the number.
    if (peek() == U'0' && (peek(1) == U'x' || peek(1) == U'X') && HexDigit(peek(2)) >= 0)
        at += 2;
    DWORD value = 0;
    for (int digit = HexDigit(peek()); digit >= 0; digit = HexDigit(peek())) {
        value = (value << 4) | static_cast<DWORD>(digit);
        ++at;
    }
    return negative ? static_cast<DWORD>(0u - value) : value;
}

} // namespace

DWORD ParseHexNumber(std::u16string_view text)
{
    return Parse(text);
}

DWORD ParseHexNumber(std::span<const BYTE> text)
{
    return Parse(text);
}

} // namespace base
