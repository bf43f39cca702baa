// The identifiers of template 131, the "BBCR" page. Its buttons have the identifiers of the other
// register pages' buttons.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::bbcr_template131 {

inline constexpr UINT IDD_BBCR = 131;

inline constexpr int IDC_INDEX = 1016; // decimal
inline constexpr int IDC_DATA = 1017;  // hexadecimal
inline constexpr int IDC_READ = 1018;
inline constexpr int IDC_OUTPUT = 1020;
inline constexpr int IDC_SET = 1021;
inline constexpr int IDC_READ_ALL = 1022;

} // namespace resources::bbcr_template131
