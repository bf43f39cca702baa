// The "dump" of a script: the windows a user sees, their controls and the message boxes shown since the
// last dump, as one JSON object on one line.
#pragma once

#include "platform/win/CString.h"

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

namespace wlanutil {

struct DumpInput {
    std::uint64_t timeMs = 0;
    std::vector<CWnd*> windows; // visible top-level windows, topmost last
    std::vector<CString> messageBoxes;
    bool exited = false;
};

std::string DumpJson(const DumpInput& input);

} // namespace wlanutil
