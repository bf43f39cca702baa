// What wlanctl's exit status tells a script.
#pragma once

#include <string>

namespace wlanctl {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,    // the card refused or failed
    kExitUsage = 2,     // a bad command line
    kExitNoAdapter = 3, // no adapter to work on
};

// A command's end: the exit status and, unless it succeeded, the one line that says what failed.
struct Outcome {
    int code = kExitOk;
    std::string error;
};

inline Outcome Failed(std::string error)
{
    return Outcome{kExitFailed, std::move(error)};
}

} // namespace wlanctl
