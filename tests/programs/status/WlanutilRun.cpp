#include "WlanutilRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

namespace test {
namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// The test's own environment, with the program's folders and the offscreen window system pointed into
// folder.
std::vector<std::string> Environment(const fs::path& folder)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        for (const char* prefix : {"HOME=", "XDG_", "QT_QPA_PLATFORM=", "WLAN_"})
            dropped = dropped || entry.rfind(prefix, 0) == 0;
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

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int SpawnAndWait(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t child = -1;
    const int error = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

WlanutilRun RunWlanutil(const std::string& program, const fs::path& folder, const WlanutilArgs& args)
{
    WriteAll(folder / "steps.script", args.script);
    std::vector<std::string> argv = {program, "--headless", "--store", args.store.string(), "--script",
                                     (folder / "steps.script").string()};
    if (!args.scenario.empty()) {
        WriteAll(folder / "scenario.json", args.scenario);
        argv.insert(argv.end(), {"--scenario", (folder / "scenario.json").string()});
    }
    WlanutilRun run;
    run.status = SpawnAndWait(argv, Environment(folder), folder);
    std::istringstream out(ReadAll(folder / "out.txt"));
    for (std::string line; std::getline(out, line);) {
        if (!line.empty())
            run.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    run.err = ReadAll(folder / "err.txt");
    return run;
}

std::map<int, nlohmann::json> ControlsById(const nlohmann::json& dump)
{
    std::map<int, nlohmann::json> controls;
    if (!dump.contains("windows") || dump["windows"].empty())
        return controls;
    for (const nlohmann::json& control : dump["windows"][0]["controls"]) {
        const int id = control.value("id", -1);
        if (id >= 0)
            controls[id] = control;
    }
    return controls;
}

} // namespace test
