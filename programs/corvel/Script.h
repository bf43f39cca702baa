// The automation script of corvel: one step a line. The whole script is parsed before any step runs, so
// a bad line stops the run before it has changed anything.
#pragma once

#include "platform/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

enum class StepKind {
    Click, // click OBJECT: a user's click on the object of that name
    Wait,  // wait MS: advance the virtual clock
    Close, // close: close the window as its close box does
    Dump,  // dump: the form and the message boxes shown since the last dump, as one JSON line
    Shot,  // shot FILE: a PNG of the form
};

struct Step {
    StepKind kind = StepKind::Dump;
    int line = 0;         // 1-based line in the script
    std::uint32_t ms = 0; // Wait
    std::string text;     // Click: the object's name; Shot: the file
};

struct Script {
    std::vector<Step> steps;
};

// Bounds on outside input: a script is a small text file written by hand or by a test.
constexpr std::size_t kMaxScriptBytes = 1u << 20;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::uint32_t kMaxWaitMs = 24u * 60u * 60u * 1000u;
constexpr std::size_t kMaxObjectName = 63;

// Parses the script text (UTF-8; LF or CRLF line ends). A line whose first word begins with "#" is a
// comment; "#" after a step's words begins a comment too, except in the file name of "shot", which
// runs to the end of the line. The error names the first bad line ("line N: ...").
base::Result<Script> ParseScript(std::string_view bytes);

// The script file at path, read whole and parsed; the error names the file ("PATH: line N: ...").
base::Result<Script> ReadScriptFile(const std::string& path);

} // namespace corvel
