// CString to and from UTF-8.
#include "platform/win/CString.h"

CString CString::FromUtf8(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0xFFFD;
        // These defaults cover a byte that cannot start a sequence: it gives one U+FFFD and a step
        // of one byte, so the loop always advances.
        std::size_t n = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
        }
        if (n > 1) {
            // A sequence cut off by the end of the input consumes only its lead byte; the bytes
            // after it are then decoded on their own.
            if (i + n > utf8.size()) {
                cp = 0xFFFD;
                n = 1;
            } else {
                // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for n of 2,
                // 3 or 4. E2 82 AC goes 0x2, 0x82, 0x20AC.
                cp = b & (0x7F >> n);
                for (std::size_t k = 1; k < n; ++k) {
                    auto cb = static_cast<unsigned char>(utf8[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        // Decoding resumes at the byte that broke the sequence, since it may start
                        // a character: E2 41 gives U+FFFD and then "A".
                        n = k;
                        break;
                    }
                    cp = (cp << 6) | (cb & 0x3F);
                }
            }
        }
        i += n;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else if (cp > 0x10FFFF) {
            out += u'\uFFFD';
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return CString(std::move(out));
}

std::string CString::ToUtf8() const
{
    std::string out;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        char32_t cp = m_text[i];
        // A high surrogate counts only with a low one right after it, and the pair uses up two
        // units. Either half alone becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 &&
            m_text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (m_text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
