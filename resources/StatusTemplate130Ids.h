// The identifiers of template 130, the "Status" page.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::status_template130 {

inline constexpr UINT IDD_STATUS = 130;

inline constexpr int IDC_PROFILE = 1002; // hidden
inline constexpr int IDC_SSID = 1003;
inline constexpr int IDC_STATUS = 1004;
inline constexpr int IDC_TYPE = 1005;
inline constexpr int IDC_CHANNEL = 1006;
inline constexpr int IDC_TX_RATE = 1007;
inline constexpr int IDC_SPARE = 1008; // hidden
inline constexpr int IDC_SIGNAL_LABEL = 1009;
inline constexpr int IDC_QUALITY_LABEL = 1010;
inline constexpr int IDC_SIGNAL_BAR = 1011;
inline constexpr int IDC_QUALITY_BAR = 1012;
inline constexpr int IDC_MAC = 1013;
inline constexpr int IDC_IP = 1014;
inline constexpr int IDC_CONFIG = 1015; // hidden
inline constexpr int IDC_SET_AP = 1016;

} // namespace resources::status_template130
