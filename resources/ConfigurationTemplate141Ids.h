// The identifiers of template 141, the "Configuration" dialog.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::configuration_template141 {

inline constexpr UINT IDD_CONFIGURATION = 141;

inline constexpr int IDC_PROFILE_NAME = 1055;
inline constexpr int IDC_SSID = 1056;
inline constexpr int IDC_NETWORK_TYPE = 1057;
inline constexpr int IDC_CHANNEL = 1058;
inline constexpr int IDC_DESIRED_RATE = 1059;
inline constexpr int IDC_HIDDEN_SSID = 1060;
inline constexpr int IDC_APPLY = 1061;

} // namespace resources::configuration_template141
