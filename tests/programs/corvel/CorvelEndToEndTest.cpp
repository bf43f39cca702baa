// Runs the built corvel headless on the sample packages, with the built CeAppMgr stand-in as the
// application manager, and reads back its output, the manager's log and the files left behind.
#include "tests/support/FileFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// status stays -1 when the program could not be started or waited for. Otherwise it is the exit
// code, or 128 plus the signal number, as a shell reports it: a child killed by signal 11 gives
// 139.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Google Test builds a new fixture for each test, so tests share no files. Within one test,
// successive Corvel() calls do share the drive, the home folder and the manager's log, while
// out.txt, err.txt and the script file are overwritten.
class CorvelEndToEndTest : public ::testing::Test {
protected:
    CorvelEndToEndTest()
    {
        // Programs that corvel starts and leaves behind become this process's children, so the test
        // can wait for them to finish instead of sleeping.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        // XDG_RUNTIME_DIR is expected to be a folder that only its owner can enter, hence mode
        // 0700 before any program is pointed at it.
        fs::create_directories(temp.File("runtime"));
        fs::permissions(temp.File("runtime"), fs::perms::owner_all);
    }

    // Runs corvel with args in start (the packages folder unless told), then waits for everything it
    // started.
    ProgramRun Corvel(std::vector<std::string> args, bool display = false, const fs::path& start = PACKAGES_DIR)
    {
        // The program path is both argv[0] and what Spawn() executes, so it has to come first.
        args.insert(args.begin(), CORVEL_PROGRAM);
        std::vector<std::string> env = Environment(display);
        ProgramRun run;
        const pid_t child = Spawn(args, env, start);
        int status = 0;
        // The check on child matters: after a failed spawn it is -1, and waitpid(-1) would wait
        // for just any child instead of reporting the failure.
        if (child > 0 && ::waitpid(child, &status, 0) == child)
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // This comes after the wait for corvel itself, because waiting for any child would
        // otherwise collect corvel's exit status and lose it. It comes before the files are read,
        // so that whatever the leftover programs write is complete.
        ReapOrphans();
        run.out = test::ReadFile(temp.File("out.txt"));
        run.err = test::ReadFile(temp.File("err.txt"));
        return run;
    }

    // Starts from the test's own environment, drops what would let the user's desktop or settings
    // leak in, then adds values inside the temporary folder. Dropping first avoids two entries for
    // one name, of which a lookup may find the old one.
    std::vector<std::string> Environment(bool display) const
    {
        std::vector<std::string> env;
        const auto inherited = [](const std::string& entry) {
            // Entries are matched as prefixes. Those ending in "=" drop exactly one variable,
            // while "WLAN_CEAPPMGR" also covers WLAN_CEAPPMGR_LOG and "XDG_" covers the whole
            // family.
            for (const char* dropped : {"DISPLAY=", "WAYLAND_DISPLAY=", "WLAN_DESKTOP_DRIVE=", "WLAN_CEAPPMGR",
                                        "HOME=", "XDG_", "QT_QPA_PLATFORM="}) {
                // rfind with position 0 can only match at the start of the entry, so this is a
                // prefix test that does not search the rest of the text.
                if (entry.rfind(dropped, 0) == 0)
                    return false;
            }
            return true;
        };
        for (char** e = environ; *e; ++e) {
            if (inherited(*e))
                env.push_back(*e);
        }
        env.push_back("HOME=" + temp.Path().string());
        env.push_back("XDG_RUNTIME_DIR=" + temp.File("runtime").string());
        env.push_back(std::string("WLAN_CEAPPMGR=") + CEAPPMGR_PROGRAM);
        env.push_back("WLAN_CEAPPMGR_LOG=" + Log().string());
        // Without this the child has neither DISPLAY nor WAYLAND_DISPLAY, whatever the test itself
        // was started with; the "no display" test depends on that.
        if (display)
            env.push_back("DISPLAY=:99");
        return env;
    }

    // Starts args[0] in the folder start with both output streams sent to files. Returns the
    // process id, or -1 when the spawn failed. The pointer arrays borrow the strings of args and
    // env, so both must stay unchanged until posix_spawn returns.
    pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& start)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC makes each run start with an empty file, so output of an earlier run in the same
        // test is not read again. The path is copied by the call, so the temporary path object may
        // end with the statement.
        posix_spawn_file_actions_addopen(&actions, 1, temp.File("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, temp.File("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Changes the folder in the child only; the test process keeps its own. The _np suffix
        // marks it as a non-portable extension.
        posix_spawn_file_actions_addchdir_np(&actions, start.c_str());
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_t child = -1;
        // posix_spawn returns the error number itself rather than setting errno, and the child id
        // means nothing after a failure. It takes the path as given and does not search PATH.
        const int error = ::posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return error ? -1 : child;
    }

    // Works only because the constructor made this process the subreaper; otherwise orphans would
    // go to another process and could not be waited for here.
    static void ReapOrphans()
    {
        int status = 0;
        // Each positive result is one finished child, and an interrupted wait is repeated. The
        // loop ends when waitpid fails with ECHILD, meaning no child is left, so it blocks until
        // the last one has ended.
        while (::waitpid(-1, &status, 0) > 0 || errno == EINTR) {}
    }

    // Every call writes the same file, so a script has to be used by a run before the next one is
    // made.
    std::string Script(const std::string& text) const
    {
        const fs::path file = temp.File("steps.script");
        test::WriteFile(file, text);
        return file.string();
    }

    // These only name the folders. A test that needs one to exist before the run creates it
    // itself.
    fs::path Drive() const { return temp.File("drive_c"); }
    fs::path Temp() const { return Drive() / "CorvelTmp"; }

    // copy_file throws when the target exists, so the folder must not already hold these packages.
    static void CopyPackages(const fs::path& folder)
    {
        fs::create_directories(folder);
        for (const char* name : kPackageFiles)
            fs::copy_file(fs::path(PACKAGES_DIR) / name, folder / name);
    }

    static void ExpectPackagesIn(const fs::path& folder)
    {
        for (const char* name : kPackageFiles)
            EXPECT_EQ(test::ReadFile(folder / name), test::ReadFile(fs::path(PACKAGES_DIR) / name)) << folder / name;
    }

    static constexpr const char* kPackageFiles[] = {"CVWLAN_11B.ini", "CVWLAN_11B.CAB", "CVWLAN_UI.ini",
                                                    "CVWLAN_UI.CAB"};
    // Nothing in the fixture creates this file, so its absence after a run shows that the manager
    // logged nothing.
    fs::path Log() const { return temp.File("state") / "ceappmgr.log"; }

    test::TempFolder temp;
};

// Two runs on one drive: the first script has no close step, so the copied packages are still
// there to compare; the second closes the form and the temporary folder goes.
TEST_F(CorvelEndToEndTest, InstallsTheSamplePackagesThenCleansUpOnClose)
{
    const ProgramRun install = Corvel({"--drive", Drive().string(), "--headless", "--script",
                                       Script("click BitBtn1\nclick BitBtn2\nwait 10\ndump\n")});
    ASSERT_EQ(install.status, 0) << install.err;
    const nlohmann::json dump = nlohmann::json::parse(install.out);
    EXPECT_EQ(dump["form"], "Form1");
    EXPECT_EQ(dump["showing"], true);
    EXPECT_EQ(dump["clock_ms"], 10);
    EXPECT_EQ(dump["objects"][5]["caption"], "Install Driver ");
    EXPECT_TRUE(dump["messages"].empty()) << dump["messages"];

    const std::string log = test::ReadFile(Log());
    // One long substring pins the lines as neighbours in this order. The manager is given the path
    // as seen on drive C:, while the file itself lies under drive_c/CorvelTmp.
    EXPECT_THAT(log,
                HasSubstr("argument: ActiveSync\\CeAppMgr.exe\nargument: C:\\CorvelTmp\\CVWLAN_11B.ini\n"
                          "Package C:\\CorvelTmp\\CVWLAN_11B.ini\n"));
    EXPECT_THAT(log, HasSubstr("CAB CVWLAN_11B.CAB: 2 file(s)\n  CVWLAN_11B.inf ("));
    EXPECT_THAT(log, HasSubstr("CAB CVWLAN_UI.CAB: 2 file(s)\n  README.txt ("));
    EXPECT_THAT(log, HasSubstr("Would install CVWLAN_UI on the connected handheld.\nresult: ok\n"));
    EXPECT_THAT(log, Not(HasSubstr("result: failed")));
    ExpectPackagesIn(Temp());

    const ProgramRun close = Corvel({"--drive", Drive().string(), "--headless", "--script", Script("close\ndump\n")});
    ASSERT_EQ(close.status, 0) << close.err;
    EXPECT_EQ(nlohmann::json::parse(close.out)["showing"], false);
    EXPECT_FALSE(fs::exists(Drive() / "CorvelTmp"));
    EXPECT_TRUE(fs::exists(Drive()));
}

// The user's own packages in the temporary folder, reached through links to the drive and to the start
// folder: both installs read them where they are, and closing leaves them.
TEST_F(CorvelEndToEndTest, StartedInItsTemporaryFolderItKeepsThePackages)
{
    CopyPackages(Temp());
    fs::create_directory_symlink(Drive(), temp.File("drive-link"));
    fs::create_directory_symlink(Temp(), temp.File("start-link"));
    const ProgramRun run = Corvel({"--drive", temp.File("drive-link").string(), "--headless", "--script",
                                   Script("click BitBtn1\nclick BitBtn2\nclose\n")},
                                  false, temp.File("start-link"));
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectPackagesIn(Temp());
    const std::string log = test::ReadFile(Log());
    EXPECT_THAT(log, HasSubstr("Would install CVWLAN_11B on the connected handheld.\nresult: ok\n"));
    EXPECT_THAT(log, HasSubstr("Would install CVWLAN_UI on the connected handheld.\nresult: ok\n"));
}

TEST_F(CorvelEndToEndTest, ATemporaryFolderThatIsALinkKeepsWhatItPointsAt)
{
    CopyPackages(temp.File("elsewhere"));
    // The parent has to exist before the link can be created in it.
    fs::create_directories(Drive());
    fs::create_directory_symlink(temp.File("elsewhere"), Temp());
    const ProgramRun run = Corvel(
        {"--drive", Drive().string(), "--headless", "--script", Script("click BitBtn1\nclose\ndump\n")});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectPackagesIn(temp.File("elsewhere"));
    EXPECT_TRUE(nlohmann::json::parse(run.out)["messages"].empty()) << run.out;
}

TEST_F(CorvelEndToEndTest, ALinkInPlaceOfACopyIsNotWrittenThrough)
{
    fs::create_directories(Temp());
    // The link dangles on purpose: outside.ini does not exist, so a copy written through the link
    // would create it and be noticed.
    fs::create_symlink(temp.File("outside.ini"), Temp() / "CVWLAN_11B.ini");
    const ProgramRun run = Corvel({"--drive", Drive().string(), "--headless", "--script", Script("click BitBtn1\n")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(temp.File("outside.ini")));
    // is_symlink looks at the link itself, whereas exists would follow it to the missing target
    // and return false.
    EXPECT_TRUE(fs::is_symlink(Temp() / "CVWLAN_11B.ini"));
}

// "pkgs/evil\..\..\other" is one folder name; read as a desktop path it would be the folder "other".
TEST_F(CorvelEndToEndTest, AStartFolderWithABackslashInItsNameCopiesNoOtherFoldersPackage)
{
    CopyPackages(temp.File("other"));
    // With backslashes taken as separators the path is pkgs/evil/../../other: up from evil to
    // pkgs, up again to the temporary folder, then down into "other", where the packages were just
    // copied.
    const fs::path start = temp.File("pkgs") / R"(evil\..\..\other)";
    fs::create_directories(start);
    const ProgramRun run = Corvel({"--drive", Drive().string(), "--headless", "--script", Script("click BitBtn1\n")},
                                  false, start);
    // A failed install is told by the manager's log; corvel's own exit status is still 0.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_11B.ini"));
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_11B.CAB"));
    const std::string log = test::ReadFile(Log());
    EXPECT_THAT(log, HasSubstr("result: failed"));
    EXPECT_THAT(log, Not(HasSubstr("Would install")));
}

// The first line is valid and would start an install on its own, so an untouched drive and a
// missing log show that the whole script is checked before any of it runs.
TEST_F(CorvelEndToEndTest, ABadScriptLineStopsTheRunBeforeAnyStep)
{
    const ProgramRun run = Corvel(
        {"--drive", Drive().string(), "--headless", "--script", Script("click BitBtn1\nfly\n")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("line 2: unknown step 'fly'"));
    EXPECT_FALSE(fs::exists(Drive() / "CorvelTmp"));
    EXPECT_FALSE(fs::exists(Log()));
}

TEST_F(CorvelEndToEndTest, AnObjectNotOnTheFormStopsTheRunBeforeAnyStep)
{
    const ProgramRun run = Corvel(
        {"--drive", Drive().string(), "--headless", "--script", Script("click BitBtn1\nclick BitBtn9\n")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("line 2: the form has no object BitBtn9"));
    // Looks for the copied file, not for the folder, so this test says nothing about whether
    // CorvelTmp itself exists.
    EXPECT_FALSE(fs::exists(Drive() / "CorvelTmp" / "CVWLAN_11B.ini"));
    EXPECT_FALSE(fs::exists(Log()));
}

TEST_F(CorvelEndToEndTest, WithoutADisplayItSaysSoUnlessHeadless)
{
    const ProgramRun run = Corvel({});
    // Status 2 tells a missing display apart from a bad script, which gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("no display"));
    // Help has to work without a display too, so it runs in the same environment.
    const ProgramRun help = Corvel({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--headless"));
}

} // namespace
