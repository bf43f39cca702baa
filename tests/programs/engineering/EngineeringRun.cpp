/*
 * Runs wlanutil as a child process and turns its output into data that tests can query. Run()
 * writes the script and scenario into the runner's folder, starts the program with its output sent
 * to files there, waits for it, and parses each non-empty output line as one dump. WindowOf,
 * ControlOf and Lines then narrow a dump to a window, a control and the lines of its text. The
 * folder belongs to the runner, so the store file carries over from one Run() to the next, while
 * the output files start empty.
 */
#include "EngineeringRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

namespace test {
namespace {

// The test's environment with the program's folders and the offscreen window system inside folder.
std::vector<std::string> Environment(const fs::path& folder)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string const entry = *e;
        bool dropped = false;
        // Prefixes, so every XDG_ and WLAN_ variable of the caller is dropped, not just those set
        // again below.
        for (const char* prefix : {"HOME=", "XDG_", "QT_QPA_PLATFORM=", "WLAN_"})
            dropped = dropped || entry.starts_with(prefix);
        if (!dropped)
            env.push_back(entry);
    }
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    env.push_back("HOME=" + folder.string());
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    env.push_back("XDG_DATA_HOME=" + (folder / "data").string());
    env.push_back("WLAN_HANDHELD_ROOT=" + (folder / "handheld").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

// The pointers refer into texts, which must outlive them and stay unchanged. The closing null
// marks the end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// argv and env are taken by value because Pointers() needs strings it can hand out as writable.
// Returns -1 when starting or waiting fails, and 128 plus the signal number when a signal ended
// the child.
int SpawnAndWait(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t child = -1;
    int const error = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

EngineeringRun EngineeringRunner::Run(const std::string& scenario, const std::string& script, bool engineering)
{
    WriteFile(folder / "steps.script", script);
    WriteFile(folder / "scenario.json", scenario);
    std::vector<std::string> argv = {WLANUTIL_PROGRAM, "--headless", "--store", (folder / "store.db").string(),
                                     "--scenario", (folder / "scenario.json").string(), "--script",
                                     (folder / "steps.script").string()};
    if (engineering)
        argv.emplace_back("--engineering");
    EngineeringRun run;
    run.status = SpawnAndWait(argv, Environment(folder.path()), folder.path());
    std::istringstream out(ReadFile(folder / "out.txt"));
    for (std::string line; std::getline(out, line);) {
        // With exceptions turned off, a line that is not JSON becomes a discarded value. It still
        // counts as a dump, and WindowOf() returns null for it because it is not an object.
        if (!line.empty())
            run.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    run.err = ReadFile(folder / "err.txt");
    return run;
}

// The result points into dump and must not outlive it.
const nlohmann::json* WindowOf(const nlohmann::json& dump, const std::string& caption)
{
    if (!dump.is_object() || !dump.contains("windows"))
        return nullptr;
    for (const nlohmann::json& window : dump["windows"]) {
        if (window.value("caption", "") == caption)
            return &window;
    }
    return nullptr;
}

// Returns a copy, so it may outlive window. The window must have a "controls" entry, as a constant
// JSON object cannot be indexed by a missing key.
nlohmann::json ControlOf(const nlohmann::json& window, int id)
{
    for (const nlohmann::json& control : window["controls"]) {
        // A control without an id counts as -2, so it cannot match any other id asked for.
        if (control.value("id", -2) == id)
            return control;
    }
    return nlohmann::json::object();
}

// "a\r\n\r\nb\r\n" gives "a", "" and "b": empty lines inside are kept, and an empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t const end = rest.find("\r\n");
        // Without a further break end is npos, and substr then takes all that is left.
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 2);
    }
    return lines;
}

} // namespace test
