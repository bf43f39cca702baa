// The identifier of bitmap 136, the About page's picture.
#pragma once

#include "platform/win/WinTypes.h"

namespace resources {

inline constexpr UINT IDB_ABOUT_PICTURE = 136;

} // namespace resources
