// The identifiers of template 132, the "MCR" page. Its buttons have the identifiers of the other
// register pages' buttons.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::mcr_template132 {

inline constexpr UINT IDD_MCR = 132;

inline constexpr int IDC_READ = 1018;
inline constexpr int IDC_SET = 1021;
inline constexpr int IDC_READ_ALL = 1022;
inline constexpr int IDC_ADDRESS = 1023; // hexadecimal
inline constexpr int IDC_DATA = 1024;    // hexadecimal
inline constexpr int IDC_OUTPUT = 1025;

} // namespace resources::mcr_template132
