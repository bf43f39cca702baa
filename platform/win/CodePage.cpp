/*
 * Translates text between code page 1252 and UTF-16, one byte to one unit. Both directions share
 * one table for bytes 0x80 to 0x9F; the remaining bytes equal their code points and pass
 * unchanged. Decoding indexes the table and encoding searches it.
 */
#include "platform/win/CodePage.h"

#include <array>

namespace win {

namespace {

// 0x80..0x9F of code page 1252; 0 marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

CString Cp1252ToUtf16(std::span<const std::uint8_t> bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        // Byte 0x80 becomes U+20AC, while the undefined 0x81 becomes U+0081.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out += kHigh[b - 0x80];
        else
            out += static_cast<char16_t>(b);
    }
    return CString(std::move(out));
}

std::string Utf16ToCp1252(const CString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.GetLength()));
    for (char16_t c : text.view()) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (std::size_t i = 0; i < kHigh.size(); ++i) {
            // The zero entries cannot match, because units below 0x80 were handled above.
            if (kHigh[i] == c) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        // This brings undefined bytes back unchanged: U+0081 returns to 0x81.
        if (mapped == '?' && c >= 0x80 && c <= 0x9F)
            mapped = static_cast<char>(c);
        out += mapped;
    }
    return out;
}

} // namespace win
