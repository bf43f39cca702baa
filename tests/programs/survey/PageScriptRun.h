// Runs the built wlanutil headless on a scenario and a script in a temporary folder of its own, and reads
// back the JSON lines of its "dump" steps. Shared by the end-to-end tests of the Site Survey, Radio and
// Statistics pages.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct ScriptRun {
    int status = -1;                       // the program's exit status; -1 when it could not be started
    std::vector<nlohmann::json> dumps;
    std::string err;
};

class PageScriptRunner {
public:
    PageScriptRunner();
    ~PageScriptRunner();
    PageScriptRunner(const PageScriptRunner&) = delete;
    PageScriptRunner& operator=(const PageScriptRunner&) = delete;

    // One run of the program (WLANUTIL_PROGRAM) on scenario (JSON text) and script; the store stays in the
    // folder from one run to the next.
    ScriptRun Run(const std::string& scenario, const std::string& script);

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

// The control id of the main dialog's window in dump (its own controls and those of the active page);
// an empty object when there is none.
nlohmann::json ControlOf(const nlohmann::json& dump, int id);
// The active page's caption in dump.
std::string ActivePage(const nlohmann::json& dump);

} // namespace e2e
