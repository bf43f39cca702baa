// The automation script of wlanutil: one step a line. The whole script is parsed before any step runs,
// so a bad line stops the run before it has changed anything.
#pragma once

#include "platform/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wlanutil {

enum class StepKind {
    Wait,       // wait MS: advance the clock
    Tab,        // tab N: select page N of the sheet as a user would
    Click,      // click ID | click ok: a user's click in the topmost window
    Choose,     // choose ID INDEX: a user's choice in a combo box
    Type,       // type ID TEXT: a user's typing into an edit box
    File,       // file PATH: the answer to the next file-open dialog
    FileCancel, // file cancel
    CardRemove, // card remove
    CardInsert, // card insert
    Dump,       // dump: the state of the windows as one JSON line
    Shot,       // shot FILE: a PNG of the topmost window
};

// Identifier that "click ok" names: the caption "ok" button of the topmost window.
constexpr int kCaptionOk = -1;

struct Step {
    StepKind kind = StepKind::Dump;
    int line = 0;         // 1-based line in the script
    std::uint32_t ms = 0; // Wait
    int number = 0;       // Tab: the page; Click/Choose/Type: the control id (kCaptionOk for "ok")
    int index = 0;        // Choose
    std::string text;     // Type: UTF-8 text; File/Shot: the path
};

struct Script {
    std::vector<Step> steps;
};

// Bounds on outside input: a script is a small text file written by hand or by a test.
constexpr std::size_t kMaxScriptBytes = 1u << 20;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::uint32_t kMaxWaitMs = 24u * 60u * 60u * 1000u;
constexpr int kMaxControlId = 0xFFFF;
constexpr int kMaxIndex = 0xFFFF;

// Parses the script text (UTF-8; LF or CRLF line ends). "#" at the start of a line or of a word begins a
// comment, except inside the free text of "type", "file" and "shot", which runs to the end of the line.
// The error names the first bad line ("line N: ...").
base::Result<Script> ParseScript(std::string_view bytes);

// The script file at path, read whole and parsed; the error names the file ("PATH: line N: ...").
base::Result<Script> ReadScriptFile(const std::string& path);

} // namespace wlanutil
