// EEPROM word files: four-hex-digit words (upper or lower case) separated by blanks, commas, tabs or line
// breaks. Reading the file and taking its words apart are separate steps, so that the parser can be fed
// any bytes.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace adapter {

// A word file is a short text written by hand or copied from a dump; anything larger is not one.
constexpr std::size_t kMaxWordFileBytes = 64 * 1024;

struct WordParse {
    int count = 0;          // words stored, from buffer entry 0
    bool sizeError = false; // a token of other than four characters ended the parse
};

// Splits text at runs of " ,\t\n\r" and stores each four-character token, read as a hexadecimal number,
// in the next buffer entry. The first token of another length ends the parse; it is a size error when
// its first byte is below 0x7B, which leaves out byte-order marks and other non-text bytes. The parse
// also ends when the buffer is full.
WordParse ParseWords(std::span<const BYTE> text, std::span<WORD> buffer);

enum class WordFileRead {
    Read,
    CannotOpen,
    CannotRead,
    TooLarge, // more than kMaxWordFileBytes
    NoMemory,
};

// The whole content of the file at path, at most kMaxWordFileBytes of it.
WordFileRead ReadWordFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

struct WordFileLoad {
    WordFileRead read = WordFileRead::CannotOpen;
    WordParse parse; // no words unless the file was read
};

// Reads the file at path and parses its words into buffer.
WordFileLoad LoadWordFile(const std::filesystem::path& path, std::span<WORD> buffer);

} // namespace adapter
