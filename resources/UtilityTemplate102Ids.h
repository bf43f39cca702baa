// The identifiers of template 102, the main dialog "SD WLAN Utility".
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::utility_template102 {

inline constexpr UINT IDD_UTILITY_DIALOG = 102;

inline constexpr int IDC_ADAPTER_LIST = 1000; // the adapters that answer an 802.11 query
inline constexpr int IDC_ADAPTER_OK = 1001;   // goes on with the chosen adapter

} // namespace resources::utility_template102
