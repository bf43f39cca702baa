// Runs a built program (wlanutil) as a user would, in a folder of the test's own, and reads back the JSON
// lines of its "dump" steps. Shared by the end-to-end tests of the utility and its pages.
#pragma once

#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace test {

struct ProgramRun {
    int status = -1; // the exit status; 128 + signal when killed; -1 when not started
    std::string out;
    std::string err;
    std::vector<nlohmann::json> dumps; // one per non-empty output line; a line that is not JSON is discarded
};

// The test's own environment with the program's home, runtime, data and handheld folders inside folder,
// and the offscreen window system.
std::vector<std::string> ProgramEnvironment(const std::filesystem::path& folder);

// Runs argv (argv[0] the program's path) with env, its output and errors in files of folder, and waits for
// it to end; its standard input is the file input, or nothing.
ProgramRun RunProgram(std::vector<std::string> argv, std::vector<std::string> env, const std::filesystem::path& folder,
                      const std::filesystem::path& input = "/dev/null");

// Starts argv with env, its output and errors both in the file log, without waiting for it; the process, or
// -1. A descriptor handOver (when not -1) becomes its descriptor 3.
pid_t StartProgram(std::vector<std::string> argv, std::vector<std::string> env, const std::filesystem::path& log,
                   int handOver = -1);
// Ends a program that StartProgram started (SIGTERM) and reaps it; pid is -1 after.
void EndProgram(pid_t& pid);

struct WlanutilArgs {
    std::string script;               // the script's text
    std::filesystem::path store;      // the registry store file
    std::string scenario;             // the scenario's text; empty: the built-in one
    std::vector<std::string> options; // further options, such as "--engineering"
};

// Runs program headless on args in folder (which the run may fill with its files).
ProgramRun RunWlanutil(const std::string& program, const std::filesystem::path& folder, const WlanutilArgs& args);

// Runs one program again and again in a temporary folder of its own; the store ("store.db") stays in the
// folder from one run to the next.
class WlanutilRunner {
public:
    explicit WlanutilRunner(std::string program) : m_program(std::move(program)) {}

    // One headless run on scenario (JSON text) and script, with further options.
    ProgramRun Run(const std::string& scenario, const std::string& script, std::vector<std::string> options = {});

    const std::filesystem::path& Folder() const { return m_folder.Path(); }

private:
    std::string m_program;
    TempFolder m_folder;
};

// The window of a dump with this caption (its own controls and its active page's); null when none.
const nlohmann::json* WindowOf(const nlohmann::json& dump, const std::string& caption);
// The first window of a dump (the main dialog); null when none.
const nlohmann::json* MainWindowOf(const nlohmann::json& dump);
// Control id of window; an empty object when there is none.
nlohmann::json ControlOf(const nlohmann::json& window, int id);
// Control id of a dump's first window; an empty object when there is none.
nlohmann::json MainControlOf(const nlohmann::json& dump, int id);
// The controls of a dump's first window that have an identifier, by identifier.
std::map<int, nlohmann::json> ControlsById(const nlohmann::json& dump);
// The active page's caption in a dump's first window; empty when none.
std::string ActivePage(const nlohmann::json& dump);
// The lines of a text, split at "\r\n"; a final line break gives no empty last line.
std::vector<std::string> Lines(const std::string& text);

} // namespace test
