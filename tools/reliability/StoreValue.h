// Numbers kept as text values under the driver's key, the way the adapter persists its settings.
#pragma once

#include "platform/win/Registry.h"

#include <optional>
#include <string>

namespace reliability {

// Opens (creating when missing) the driver's key; ERROR_SUCCESS or the store's result code.
LONG OpenParms(HKEY& key);
// Writes `value` as REG_SZ text under `name`.
LONG WriteNumber(HKEY key, const std::u16string& name, unsigned long value);
// The number under `name`, or nullopt when it is missing or not a number.
std::optional<unsigned long> ReadNumber(HKEY key, const std::u16string& name);

} // namespace reliability
