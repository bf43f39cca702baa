// wlan-driverd refuses bad input before it makes its socket: nothing is left behind for a utility to find,
// and the exit code says it was the input (2).
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

struct Ended {
    int status = -1;
    std::string log;
};

// Runs the daemon to its end with `args`, in this environment less the names in `unset`.
Ended RunDaemon(const test::TempFolder& folder, std::vector<std::string> args,
                const std::vector<std::string>& unset = {})
{
    args.insert(args.begin(), WLAN_DRIVERD_PATH);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool drop = false;
        for (const std::string& name : unset)
            drop = drop || std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
        if (!drop)
            env.push_back(*e);
    }
    env.push_back(nullptr);

    const std::string log = folder.File("driverd.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    Ended ended;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0)
        ::waitpid(pid, &ended.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    ended.log = text.str();
    return ended;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct StartUpCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the test's folder
    std::vector<std::string> unset;
    const char* logText;
};

std::vector<StartUpCase> Cases()
{
    return {
        {"a missing scenario file",
         {"--socket", "@/driverd.sock", "--scenario", "@/none.json"},
         {},
         "scenario error: "},
        {"a scenario that is not JSON",
         {"--socket", "@/driverd.sock", "--scenario", "@/bad.json"},
         {},
         "scenario error: "},
        {"a store that cannot be opened", {"--socket", "@/driverd.sock", "--store", "@"}, {}, "store error: "},
        {"an unknown option", {"--socket", "@/driverd.sock", "--frobnicate"}, {}, "unknown option --frobnicate"},
        {"a limit of zero",
         {"--socket", "@/driverd.sock", "--max-clients", "0"},
         {},
         "--max-clients needs a whole number from 1 to 65536"},
        {"an unknown group", {"--socket", "@/driverd.sock", "--group", "no-such-group-here"}, {}, "no group named"},
        {"no runtime folder and no socket", {}, {"XDG_RUNTIME_DIR"}, "no runtime folder"},
    };
}

TEST(DaemonStartUpTest, BadInputEndsWithCodeTwoBeforeTheSocketExists)
{
    for (const StartUpCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        std::ofstream(folder.File("bad.json")) << "{ not json";
        std::vector<std::string> args;
        for (std::string arg : c.args) {
            if (arg[0] == '@')
                arg = folder.Path().string() + arg.substr(1);
            args.push_back(arg);
        }

        const Ended ended = RunDaemon(folder, args, c.unset);

        EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 2) << ended.status << ": " << ended.log;
        EXPECT_NE(ended.log.find(c.logText), std::string::npos) << ended.log;
        EXPECT_FALSE(Exists(folder.File("driverd.sock"))) << "no socket is left for a utility to find";
    }
}

TEST(DaemonStartUpTest, WithoutARuntimeFolderNothingIsMadeUnderTmp)
{
    test::TempFolder folder;
    const std::string fallback = "/tmp/sdwlan-" + std::to_string(::geteuid());
    const bool before = Exists(fallback);

    const Ended ended = RunDaemon(folder, {}, {"XDG_RUNTIME_DIR"});

    EXPECT_NE(ended.log.find("--socket PATH"), std::string::npos) << ended.log;
    EXPECT_EQ(Exists(fallback), before);
}

} // namespace
