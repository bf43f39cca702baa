// The identifiers of template 129, the "About" page.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::about_template129 {

inline constexpr UINT IDD_ABOUT = 129;

inline constexpr int IDC_DRIVER_VERSION = 1039;
inline constexpr int IDC_UTILITY_VERSION = 1040;
inline constexpr int IDC_VENDOR = 1041;    // the vendor line
inline constexpr int IDC_WEB_LINK = 1044;  // hidden
inline constexpr int IDC_MAIL_LINK = 1045; // hidden

} // namespace resources::about_template129
