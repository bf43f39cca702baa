// Names read from a package's files (the INI file's entries, the CAB files' file names) and the
// arguments reach the terminal and the log. A line break in one would forge records in the log, an
// escape sequence would drive the terminal: whatever is not printable is shown as \xNN instead.
#pragma once

#include <string>
#include <string_view>

namespace ceappmgr {

// Printable UTF-8 text as it is; control characters (C0, DEL, C1) and bytes that are not UTF-8 as
// "\xNN", one a byte.
std::string Printable(std::string_view text);

} // namespace ceappmgr
