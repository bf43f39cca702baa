// The identifiers of template 139, the progress dialog "Processing ...".
#pragma once

#include "platform/win/WinTypes.h"

namespace resources::progress_template139 {

inline constexpr UINT IDD_PROGRESS_MSG = 139;

inline constexpr int IDC_PROGRESS_TEXT = 1049;
inline constexpr int IDC_PROGRESS_BAR = 1050;

} // namespace resources::progress_template139
