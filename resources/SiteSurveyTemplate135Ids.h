// The identifiers of template 135, the "Site Survey" page.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::site_survey_template135 {

inline constexpr UINT IDD_SITE_SURVEY = 135;

inline constexpr int IDC_NETWORKS = 1047;
inline constexpr int IDC_RESCAN = 1048;
inline constexpr int IDC_PROFILES = 1051; // hidden, like the three buttons
inline constexpr int IDC_NEW = 1052;
inline constexpr int IDC_DELETE = 1053;
inline constexpr int IDC_EDIT = 1054;

} // namespace resources::site_survey_template135
