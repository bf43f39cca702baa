/*
 * Launches a program with its streams redirected to files, then turns what it printed into JSON
 * dumps for the lookups at the end to search. RunWlanutil writes the script and scenario, builds
 * the arguments and passes them to RunProgram, which reads the output files only after the child
 * has ended. StartProgram and EndProgram are the pair for a child that runs alongside the test.
 * File names within a folder are fixed, so runs sharing a folder must follow one another.
 */
#include "tests/support/WlanutilRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

extern char** environ;

namespace fs = std::filesystem;

namespace test {
namespace {

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // child is started to read it.
    std::ofstream(file, std::ios::binary) << text;
}

// The pointers refer to the strings' own buffers, so texts must outlive them unchanged. The
// closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::vector<std::string> ProgramEnvironment(const fs::path& folder)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        // Entries with "=" match one variable; "XDG_" and "WLAN_" match whole families, so
        // XDG_CONFIG_HOME goes too. Inherited values are dropped before new ones are added,
        // because with two HOME entries getenv would normally find the older one first.
        for (const char* prefix : {"HOME=", "XDG_", "QT_QPA_PLATFORM=", "WLAN_"})
            dropped = dropped || entry.starts_with(prefix);
        if (!dropped)
            env.push_back(entry);
    }
    // Only the runtime folder is created here; the data and handheld paths are just named. The XDG
    // specification asks for owner-only access to a runtime folder.
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    env.push_back("HOME=" + folder.string());
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    env.push_back("XDG_DATA_HOME=" + (folder / "data").string());
    env.push_back("WLAN_HANDHELD_ROOT=" + (folder / "handheld").string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    return env;
}

namespace {

// Starts argv with env, its input from the file input, its output to out and its errors to err (to out too
// when err is empty), handOver (when not -1) as its descriptor 3, and none of the test's signals held back.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& input, const fs::path& out,
            const fs::path& err, int handOver)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so descriptor 1 is already the output file
    // here. Duplicating it shares one file offset; opening the file twice would let the two
    // streams overwrite each other.
    if (err.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (handOver != -1)
        posix_spawn_file_actions_adddup2(&actions, handOver, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without this flag the empty mask is ignored and the child inherits the caller's blocked
    // signals, which could leave EndProgram's SIGTERM pending.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t child = -1;
    // args[0] is used as a path, with no PATH search, so argv needs at least that entry. Failure
    // comes back as the return value, not in errno, and child is then not to be relied on.
    const int error = ::posix_spawn(&child, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error != 0 ? -1 : child;
}

} // namespace

ProgramRun RunProgram(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& folder,
                      const fs::path& input)
{
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    const pid_t child = Spawn(std::move(argv), std::move(env), input, out, err, -1);
    ProgramRun run;
    int status = 0;
    // Returning early keeps status at -1 and leaves the output files unread, since they may be
    // from an earlier run in the same folder.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return run;
    // An exit code of 3 gives 3; death by SIGSEGV (11) gives 128 + 11 = 139.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        // The false argument makes a bad line yield a discarded value instead of an exception. A
        // line holding just a number is valid JSON and is kept, so the lookups test is_object
        // first.
        nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
        if (!dump.is_discarded())
            run.dumps.push_back(std::move(dump));
    }
    return run;
}

pid_t StartProgram(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& log, int handOver)
{
    return Spawn(std::move(argv), std::move(env), "/dev/null", log, {}, handOver);
}

void EndProgram(pid_t& pid)
{
    // The guard matters: kill with -1 would signal every process the user may signal, and with 0
    // the test's own group. waitpid has no time limit, so this blocks until the child ends.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

ProgramRun RunWlanutil(const std::string& program, const fs::path& folder, const WlanutilArgs& args)
{
    WriteAll(folder / "steps.script", args.script);
    std::vector<std::string> argv = {program,    "--headless",
                                     "--store",  args.store.string(),
                                     "--script", (folder / "steps.script").string()};
    // Without a scenario the option is left out, so a scenario.json from an earlier run is not
    // used.
    if (!args.scenario.empty()) {
        WriteAll(folder / "scenario.json", args.scenario);
        argv.insert(argv.end(), {"--scenario", (folder / "scenario.json").string()});
    }
    argv.insert(argv.end(), args.options.begin(), args.options.end());
    return RunProgram(std::move(argv), ProgramEnvironment(folder), folder);
}

ProgramRun WlanutilRunner::Run(const std::string& scenario, const std::string& script, std::vector<std::string> options)
{
    // WlanutilArgs is filled by position, with script first and scenario third, the reverse of
    // this method's parameter order.
    return RunWlanutil(m_program, Folder(), {script, Folder() / "store.db", scenario, std::move(options)});
}

const nlohmann::json* WindowOf(const nlohmann::json& dump, const std::string& caption)
{
    if (!dump.is_object() || !dump.contains("windows"))
        return nullptr;
    // The result points into dump, which must outlive it. The first window with the caption wins.
    for (const nlohmann::json& window : dump["windows"]) {
        if (window.value("caption", "") == caption)
            return &window;
    }
    return nullptr;
}

const nlohmann::json* MainWindowOf(const nlohmann::json& dump)
{
    if (!dump.is_object() || !dump.contains("windows") || dump["windows"].empty())
        return nullptr;
    return &dump["windows"][0];
}

nlohmann::json ControlOf(const nlohmann::json& window, int id)
{
    if (!window.is_object() || !window.contains("controls"))
        return nlohmann::json::object();
    for (const nlohmann::json& control : window["controls"]) {
        // A control without an id reads as -2, so a search for -1 does not find it. The match is
        // returned as a copy, independent of the dump.
        if (control.value("id", -2) == id)
            return control;
    }
    return nlohmann::json::object();
}

nlohmann::json MainControlOf(const nlohmann::json& dump, int id)
{
    const nlohmann::json* window = MainWindowOf(dump);
    return window ? ControlOf(*window, id) : nlohmann::json::object();
}

std::map<int, nlohmann::json> ControlsById(const nlohmann::json& dump)
{
    std::map<int, nlohmann::json> controls;
    const nlohmann::json* window = MainWindowOf(dump);
    if (!window || !window->contains("controls"))
        return controls;
    for (const nlohmann::json& control : (*window)["controls"]) {
        const int id = control.value("id", -1);
        // Controls with a missing or negative id are left out. If an id occurs twice the last one
        // stays, whereas ControlOf returns the first.
        if (id >= 0)
            controls[id] = control;
    }
    return controls;
}

std::string ActivePage(const nlohmann::json& dump)
{
    const nlohmann::json* window = MainWindowOf(dump);
    return window ? window->value("active_page", std::string()) : std::string();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        // "a\r\n\r\nb\r\n" gives "a", "" and "b": the last break empties rest and ends the loop. A
        // lone "\n" does not split, and empty text gives no lines.
        const std::size_t end = rest.find("\r\n");
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 2);
    }
    return lines;
}

} // namespace test
