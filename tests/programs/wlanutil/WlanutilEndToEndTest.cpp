// wlanutil as a user runs it: the built program, headless on a script, read back through its dumps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<json> dumps;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class WlanutilTest : public testing::Test {
protected:
    WlanutilTest()
    {
        std::string pattern = (fs::temp_directory_path() / "wlanutil-e2e-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
    }
    ~WlanutilTest() override { fs::remove_all(m_dir); }

    fs::path Path(const std::string& name) const { return m_dir / name; }

    // Runs wlanutil with args; env, when given, replaces the environment.
    ProgramRun Start(std::vector<std::string> args, const std::vector<std::string>* env = nullptr)
    {
        args.insert(args.begin(), WLANUTIL_PATH);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envCopy = env ? *env : std::vector<std::string>{};
        std::vector<char*> envp;
        for (auto& e : envCopy)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        int const rc = posix_spawn(&pid, WLANUTIL_PATH, &actions, nullptr, argv.data(), env ? envp.data() : environ);
        posix_spawn_file_actions_destroy(&actions);
        ProgramRun run;
        if (rc != 0)
            return run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadFile(Path("out"));
        run.err = ReadFile(Path("err"));
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            run.dumps.push_back(json::parse(line));
        return run;
    }

    ProgramRun RunScript(const std::string& script)
    {
        std::ofstream(Path("test.script")) << script;
        return Start({"--headless", "--store", Path("registry.db").string(), "--script", Path("test.script").string()});
    }

private:
    fs::path m_dir;
};

const json* FindControl(const json& window, int id)
{
    for (auto const& control : window["controls"]) {
        if (control["id"] == id)
            return &control;
    }
    return nullptr;
}

TEST_F(WlanutilTest, ScriptDrivesTheUtilityThroughARescanAndTheCardsRemoval)
{
    ProgramRun const run = RunScript("# start-up, then the survey with its progress dialog\n"
                              "wait 1500\n"
                              "dump\n"
                              "click 1015   # the hidden Config button: nothing happens\n"
                              "tab 2\n"
                              "click 1048\n"
                              "wait 1000\n"
                              "dump\n"
                              "shot " + Path("progress.png").string() + "\n"
                              "wait 2500\n"
                              "dump\n"
                              "card remove\n"
                              "wait 200\n"
                              "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 4u) << run.out;

    json const& start = run.dumps[0];
    EXPECT_EQ(start["time_ms"], 1500);
    EXPECT_EQ(start["exited"], false);
    ASSERT_EQ(start["windows"].size(), 1u);
    EXPECT_EQ(start["windows"][0]["caption"], "SD WLAN Utility");
    EXPECT_EQ(start["windows"][0]["active_page"], "Status");
    const json* adapters = FindControl(start["windows"][0], 1000);
    ASSERT_NE(adapters, nullptr);
    EXPECT_EQ((*adapters)["items"], json::array({"WRX50401"}));
    EXPECT_EQ((*adapters)["selection"], 0);

    // The click came back while the progress dialog runs; the wait drove it.
    json const& scanning = run.dumps[1];
    EXPECT_EQ(scanning["time_ms"], 2500);
    ASSERT_EQ(scanning["windows"].size(), 2u);
    json const& progress = scanning["windows"][1];
    EXPECT_EQ(progress["caption"], "Processing ...");
    EXPECT_FALSE(progress.contains("active_page"));
    const json* bar = FindControl(progress, 1050);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ((*bar)["kind"], "progress");
    EXPECT_EQ((*bar)["position"], 30);

    json const& scanned = run.dumps[2];
    ASSERT_EQ(scanned["windows"].size(), 1u);
    EXPECT_EQ(scanned["windows"][0]["active_page"], "Site Survey");
    const json* list = FindControl(scanned["windows"][0], 1047);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE((*list)["rows"].empty());

    json const& gone = run.dumps[3];
    EXPECT_EQ(gone["exited"], true);
    EXPECT_TRUE(gone["windows"].empty());
    EXPECT_EQ(gone["time_ms"], 5200);

    std::string const png = ReadFile(Path("progress.png"));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(WlanutilTest, BadScriptLineStopsTheRunBeforeAnyStep)
{
    ProgramRun const run = RunScript("dump\nwait 10\ntab two\ndump\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
}

TEST_F(WlanutilTest, UnknownControlEndsTheRunWithItsLine)
{
    ProgramRun const run = RunScript("dump\nclick 4242\ndump\n");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.dumps.size(), 1u);
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("4242"), std::string::npos) << run.err;
}

TEST_F(WlanutilTest, WithoutADisplayItNamesTheHeadlessAlternative)
{
    std::vector<std::string> const env{"PATH=/usr/bin:/bin", "HOME=" + Path("").string()};
    ProgramRun const run = Start({"--store", Path("registry.db").string()}, &env);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

} // namespace
