// The identifiers of template 133, the "EEPROM" page. Its "Read", "Set" and "Read All" buttons have the
// identifiers of the register pages' buttons.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::eeprom_template133 {

inline constexpr UINT IDD_EEPROM = 133;

inline constexpr int IDC_READ = 1018;
inline constexpr int IDC_SET = 1021;
inline constexpr int IDC_READ_ALL = 1022;
inline constexpr int IDC_INDEX = 1026; // hexadecimal word index
inline constexpr int IDC_DATA = 1027;  // hexadecimal word
inline constexpr int IDC_OUTPUT = 1028;
inline constexpr int IDC_FROM_FILE = 1029;

} // namespace resources::eeprom_template133
