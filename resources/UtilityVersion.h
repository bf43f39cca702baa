// The utility's version, shown by the About page (string 3) and by the command-line tool.
#pragma once

namespace resources {

constexpr const char16_t* UTILITY_VERSION = u"1.05.00.2005";

} // namespace resources
