// Runs the built wlanutil headless on a scenario and a script in a temporary folder of its own, with or
// without --engineering, and reads back the JSON lines of its "dump" steps.
#pragma once

#include "tests/platform/win_shell/TempFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace test {

struct EngineeringRun {
    int status = -1;                       // the program's exit status; -1 when it could not be started
    std::vector<nlohmann::json> dumps;
    std::string err;
};

class EngineeringRunner {
public:
    // One run of WLANUTIL_PROGRAM on scenario (JSON text) and script.
    EngineeringRun Run(const std::string& scenario, const std::string& script, bool engineering = true);

    TempFolder folder;
};

// The window of dump with this caption (its own controls and its active page's); null when none.
const nlohmann::json* WindowOf(const nlohmann::json& dump, const std::string& caption);
// Control id of that window; an empty object when there is none.
nlohmann::json ControlOf(const nlohmann::json& window, int id);
// The lines of a text, split at "\r\n"; a final line break gives no empty last line.
std::vector<std::string> Lines(const std::string& text);

} // namespace test
