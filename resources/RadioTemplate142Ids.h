// The identifiers of template 142, the "Radio" page.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::radio_template142 {

inline constexpr UINT IDD_RADIO = 142;

inline constexpr int IDC_RADIO_LABEL = 1063;
inline constexpr int IDC_RADIO_OFF = 1064; // the first of the two radio buttons
inline constexpr int IDC_RADIO_ON = 1065;
inline constexpr int IDC_CHANNEL = 1066; // hidden
inline constexpr int IDC_POWER_SAVING = 1067;

} // namespace resources::radio_template142
