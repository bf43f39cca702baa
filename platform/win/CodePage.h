// Text from the card arrives as 8-bit code page 1252; the system holds UTF-16.
#pragma once

#include "platform/win/CString.h"

#include <cstdint>
#include <span>
#include <string>

namespace win {

// Converts 8-bit code page 1252 bytes to UTF-16 (undefined bytes map to the same code point).
CString Cp1252ToUtf16(std::span<const std::uint8_t> bytes);
// Converts UTF-16 to code page 1252; a unit with no 1252 byte becomes '?'.
std::string Utf16ToCp1252(const CString& text);

} // namespace win
