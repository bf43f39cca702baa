// SSID bytes as text, and back. Networks mostly name themselves in UTF-8; older ones, and what this card
// has always stored, are code page 1252. Bytes that form valid UTF-8 show as UTF-8, any others as code
// page 1252.
//
// The way back must give the very bytes a shown name came from, or a name shown and sent again would
// reach another network ("Café" is both the UTF-8 bytes and the 1252 bytes of the same text). So the
// texts shown last are remembered with their bytes, and a text that was shown turns back into exactly
// its bytes. A text never shown (typed by the user) becomes code page 1252 where every character has a
// byte there, as it always did, else UTF-8.
#pragma once

#include "platform/win/CString.h"

#include <cstdint>
#include <span>
#include <string>

namespace base {

bool IsUtf8(std::span<const std::uint8_t> bytes);
CString SsidText(std::span<const std::uint8_t> bytes);
std::string SsidBytes(const CString& text);

} // namespace base
