// A handheld shortcut is a small 8-bit text file: the length of the command in decimal, '#', then the
// command line, e.g. 22#"\Windows\a b.exe" -x  . Only the first line counts.
#pragma once

#include "platform/win/CString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace win {

// Real shortcuts hold one path and a few words; anything larger is not a shortcut.
constexpr std::size_t kMaxShortcutBytes = 4096;
constexpr std::size_t kMaxShortcutDigits = 4;

// The command of a shortcut, or nothing when bytes are not one. A command longer than its count is cut
// to the count; a shorter one is taken as it is.
std::optional<CString> ParseShortcut(std::span<const std::uint8_t> bytes);

} // namespace win
