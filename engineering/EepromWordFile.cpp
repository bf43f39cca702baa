/*
 * Turns a text file of four-character hexadecimal words into 16-bit words in the caller's buffer.
 * LoadWordFile has ReadWordFile take the whole file into memory, and passes the bytes to
 * ParseWords only if that succeeded; after a failed read the parse result keeps its defaults.
 */
#include "engineering/EepromWordFile.h"

#include "engineering/HexNumber.h"

#include <fstream>
#include <new>
#include <system_error>

namespace engineering {
namespace {

constexpr std::size_t kWordChars = 4;
// Tokens that begin at or above this byte are not text (a byte-order mark, say): they end the parse
// quietly.
constexpr BYTE kFirstNonTextByte = 0x7B;

bool IsSeparator(BYTE c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// Stops at the end of the text, at a token that is not four characters long or at a full buffer;
// count gives the words stored either way. "1234 ABCD 12" stores two words, then sets sizeError,
// since '1' (0x31) is below 0x7B.
WordParse ParseWords(std::span<const BYTE> text, std::span<WORD> buffer)
{
    WordParse parse;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        if (at == text.size())
            return parse;
        std::size_t end = at;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        std::span<const BYTE> const token = text.subspan(at, end - at);
        if (token.size() != kWordChars) {
            parse.sizeError = token.front() < kFirstNonTextByte;
            return parse;
        }
        if (static_cast<std::size_t>(parse.count) == buffer.size())
            return parse;
        buffer[static_cast<std::size_t>(parse.count++)] = static_cast<WORD>(ParseHexNumber(token));
        at = end;
    }
}

WordFileRead ReadWordFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return WordFileRead::CannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return WordFileRead::CannotOpen;
    try {
        // One byte more than a word file may hold tells a file that is too large.
        bytes.resize(kMaxWordFileBytes + 1);
    } catch (const std::bad_alloc&) {
        return WordFileRead::NoMemory;
    }
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer ends in eof with failbit set, which is the normal case, so
    // fail() is not tested here.
    if (file.bad() || (!file.eof() && static_cast<std::size_t>(file.gcount()) < bytes.size()))
        return WordFileRead::CannotRead;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes.size() > kMaxWordFileBytes ? WordFileRead::TooLarge : WordFileRead::Read;
}

WordFileLoad LoadWordFile(const std::filesystem::path& path, std::span<WORD> buffer)
{
    WordFileLoad load;
    std::vector<std::uint8_t> text;
    load.read = ReadWordFile(path, text);
    if (load.read == WordFileRead::Read)
        load.parse = ParseWords(text, buffer);
    return load;
}

} // namespace engineering
