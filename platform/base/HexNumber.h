// Hexadecimal numbers as the engineering pages read them from their boxes and from EEPROM word files:
// leading blanks skipped, an optional sign, an optional "0x" prefix, then digits up to the first
// character that is not a hexadecimal digit. A text without digits is 0. The value keeps the low 32 bits
// of what the digits spell (a minus sign gives the two's complement), and callers keep as many low bits
// as their register is wide.
#pragma once

#include "platform/win/WinTypes.h"

#include <span>
#include <string_view>

namespace base {

DWORD ParseHexNumber(std::u16string_view text);
DWORD ParseHexNumber(std::span<const BYTE> text);

} // namespace base
