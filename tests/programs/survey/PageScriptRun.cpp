#include "PageScriptRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace e2e {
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

// The test's environment with the program's home, runtime and handheld folders inside folder, offscreen.
std::vector<std::string> Environment(const fs::path& folder)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        for (const char* prefix : {"HOME=", "XDG_", "QT_QPA_PLATFORM=", "WLAN_"})
            dropped = dropped || entry.starts_with(prefix);
        if (!dropped)
            env.push_back(entry);
    }
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    env.push_back("HOME=" + folder.string());
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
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

PageScriptRunner::PageScriptRunner()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/wlan-pages-e2e-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
}

PageScriptRunner::~PageScriptRunner()
{
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

ScriptRun PageScriptRunner::Run(const std::string& scenario, const std::string& script)
{
    WriteAll(m_folder / "steps.script", script);
    WriteAll(m_folder / "scenario.json", scenario);
    const std::vector<std::string> argv = {WLANUTIL_PROGRAM, "--headless", "--store", (m_folder / "store.db").string(),
                                           "--scenario", (m_folder / "scenario.json").string(), "--script",
                                           (m_folder / "steps.script").string()};
    ScriptRun run;
    run.status = SpawnAndWait(argv, Environment(m_folder), m_folder);
    std::istringstream out(ReadAll(m_folder / "out.txt"));
    for (std::string line; std::getline(out, line);)
        if (!line.empty())
            run.dumps.push_back(nlohmann::json::parse(line, nullptr, false));
    run.err = ReadAll(m_folder / "err.txt");
    return run;
}

nlohmann::json ControlOf(const nlohmann::json& dump, int id)
{
    if (!dump.contains("windows") || dump["windows"].empty())
        return nlohmann::json::object();
    for (const nlohmann::json& control : dump["windows"][0]["controls"])
        if (control.value("id", -1) == id)
            return control;
    return nlohmann::json::object();
}

std::string ActivePage(const nlohmann::json& dump)
{
    if (!dump.contains("windows") || dump["windows"].empty())
        return std::string();
    return dump["windows"][0].value("active_page", std::string());
}

} // namespace e2e
