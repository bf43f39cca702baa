// The identifiers of the string table's entries.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources {

inline constexpr UINT IDS_UTILITY_VERSION = 3;
inline constexpr UINT IDS_NETWORK_TYPES = 4; // a list: one item before each line feed
inline constexpr UINT IDS_DESIRED_RATES = 5; // a list

} // namespace resources
