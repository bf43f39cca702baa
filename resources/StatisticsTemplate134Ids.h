// The identifiers of template 134, the "Statistics" page.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::statistics_template134 {

inline constexpr UINT IDD_STATISTICS = 134;

inline constexpr int IDC_TX_THROUGHPUT = 1007;
inline constexpr int IDC_TX_SUCCESS = 1030;
inline constexpr int IDC_TX_ERROR = 1031;
inline constexpr int IDC_RX_SUCCESS = 1033;
inline constexpr int IDC_RX_CRC_SUCCESS = 1034; // hidden
inline constexpr int IDC_RX_CRC_ERROR = 1035;
inline constexpr int IDC_RX_THROUGHPUT = 1036;
inline constexpr int IDC_RESET = 1037;

} // namespace resources::statistics_template134
