// Runs the built wlanutil headless on a script, in a folder of the test's own, and reads back the JSON
// lines of its "dump" steps.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test {

struct WlanutilRun {
    int status = -1;
    std::vector<nlohmann::json> dumps;
    std::string err;
};

struct WlanutilArgs {
    std::string script;                // the script's text
    std::filesystem::path store;       // the registry store file
    std::string scenario;              // the scenario's text; empty: the built-in one
};

// Runs program in folder (which the run may fill with its files) and waits for it to end.
WlanutilRun RunWlanutil(const std::string& program, const std::filesystem::path& folder, const WlanutilArgs& args);

// The controls of a dump's first window (the main dialog's and its active page's), by identifier.
std::map<int, nlohmann::json> ControlsById(const nlohmann::json& dump);

} // namespace test
