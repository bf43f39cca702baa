// "Set AP" on a Linux desktop, as the package lays it out: the shortcut in the shared handheld folder starts
// the program that opens the desktop's Wi-Fi settings. The program's choice among the settings programs
// installed, and a click on the button of the utility's real window under Xvfb.
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WlanutilRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int kBoundMs = 60000;
const fs::path kPackaged = fs::path(WLAN_SOURCE_DIR) / "packaging" / "handheld";
const fs::path kShortcut = fs::path("My Documents") / "CVWLAN_11B Utility" / "callnetwork.lnk";
using resources::status_template130::IDC_SET_AP;

// Waits until path holds text, on the kernel's word of each change to its folder; false after kBoundMs.
bool WaitForText(const fs::path& path, const std::string& text)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, path.parent_path().c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    bool found = false;
    while (!(found = test::ReadFile(path).find(text) != std::string::npos)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd event{watch, POLLIN, 0};
        if (left.count() <= 0 || poll(&event, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        [[maybe_unused]] const ssize_t got = read(watch, buffer, sizeof buffer);
    }
    close(watch);
    return found || test::ReadFile(path).find(text) != std::string::npos;
}

// The package's handheld files under share/, and settings programs that only say how they were started.
class SetApTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path handheld = Shared() / "sdwlan" / "handheld";
        fs::create_directories(handheld / kShortcut.parent_path());
        fs::create_directories(handheld / "Windows");
        fs::copy_file(kPackaged / "callnetwork.lnk", handheld / kShortcut);
        fs::copy_file(kPackaged / "network-settings", handheld / "Windows" / "network-settings");
        fs::create_directories(Bin());
    }

    fs::path Shared() const { return m_folder.File("share"); }
    fs::path Bin() const { return m_folder.File("bin"); }
    fs::path Started() const { return m_folder.File("started") / "program.txt"; }

    // A settings program on PATH that writes its name and arguments where the test waits for them.
    void StandIn(const std::string& name)
    {
        fs::create_directories(Started().parent_path());
        const fs::path program = Bin() / name;
        std::ofstream(program) << "#!/bin/sh\necho \"" << name << " $*\" > '" << Started().string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    // The test's environment for a program of the desktop, its PATH only the stand-ins.
    std::vector<std::string> Environment(const std::string& desktop = {}) const
    {
        std::vector<std::string> env;
        for (const std::string& entry : test::ProgramEnvironment(m_folder.Path()))
            if (!entry.starts_with("PATH=") && !entry.starts_with("WLAN_HANDHELD_ROOT=") &&
                !entry.starts_with("DISPLAY=") && !entry.starts_with("QT_QPA_PLATFORM="))
                env.push_back(entry);
        env.push_back("PATH=" + Bin().string());
        env.push_back("XDG_DATA_DIRS=" + Shared().string());
        if (!desktop.empty())
            env.push_back("XDG_CURRENT_DESKTOP=" + desktop);
        return env;
    }

    test::TempFolder m_folder;
};

struct ChoiceCase {
    const char* desktop;
    std::vector<std::string> installed;
    const char* started; // the program and its arguments
};

TEST_F(SetApTest, TheDesktopsOwnSettingsComeFirstThenTheConnectionEditor)
{
    const ChoiceCase cases[] = {
        {"", {"nm-connection-editor", "gnome-control-center"}, "nm-connection-editor "},
        {"ubuntu:GNOME", {"nm-connection-editor", "gnome-control-center"}, "gnome-control-center wifi"},
        {"KDE", {"nm-connection-editor", "kcmshell5"}, "kcmshell5 kcm_networkmanagement"},
        {"KDE", {"nm-connection-editor"}, "nm-connection-editor "},
        {"XFCE", {"gnome-control-center"}, "gnome-control-center wifi"},
    };
    const fs::path program = Shared() / "sdwlan" / "handheld" / "Windows" / "network-settings";
    for (const ChoiceCase& c : cases) {
        fs::remove_all(Bin());
        fs::create_directories(Bin());
        fs::remove(Started());
        for (const std::string& name : c.installed)
            StandIn(name);
        const test::ProgramRun run = test::RunProgram({program.string()}, Environment(c.desktop), m_folder.Path());
        EXPECT_EQ(run.status, 0) << c.desktop << run.err;
        EXPECT_EQ(test::ReadFile(Started()), std::string(c.started) + "\n") << c.desktop;
    }
    fs::remove_all(Bin());
    fs::create_directories(Bin());
    const test::ProgramRun none = test::RunProgram({program.string()}, Environment(), m_folder.Path());
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("none is installed"), std::string::npos) << none.err;
}

// Waits for the X server to say it takes connections: its SIGUSR1, not one that an earlier server sent.
bool WaitForReady(const sigset_t& usr1, pid_t server)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline -
                                                                               std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const timespec bound{static_cast<time_t>(left.count() / 1000000000),
                             static_cast<long>(left.count() % 1000000000)};
        siginfo_t info{};
        if (sigtimedwait(&usr1, &info, &bound) == SIGUSR1 && info.si_pid == server)
            return true;
    }
}

// The utility's real window on an X server of the test's own. The server says once it takes connections
// as X servers tell their starters (SIGUSR1 to its parent, when it starts with SIGUSR1 ignored), and which
// display it took on a pipe.
class SetApWindowTest : public SetApTest {
protected:
    void SetUp() override
    {
        SetApTest::SetUp();
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        ASSERT_EQ(sigprocmask(SIG_BLOCK, &usr1, nullptr), 0);
        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        m_xvfb = test::StartProgram({"/bin/sh", "-c", "trap '' USR1; exec \"$0\" \"$@\"", XVFB_PROGRAM, "-displayfd",
                                     "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24", "-dpi", "96"},
                                    {}, m_folder.File("xvfb.log"), ready[1]);
        close(ready[1]);
        const bool accepting = WaitForReady(usr1, m_xvfb);
        pollfd said{ready[0], POLLIN, 0};
        char number[16] = {};
        if (accepting && poll(&said, 1, kBoundMs) > 0) [[maybe_unused]]
            const ssize_t got = read(ready[0], number, sizeof number - 1);
        close(ready[0]);
        ASSERT_TRUE(accepting) << test::ReadFile(m_folder.File("xvfb.log"));
        ASSERT_NE(number[0], '\0') << test::ReadFile(m_folder.File("xvfb.log"));
        m_display = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    void TearDown() override
    {
        test::EndProgram(m_utility);
        test::EndProgram(m_xvfb);
    }

    // Where the button sits in the main window, from a headless run of the same utility.
    std::pair<int, int> ButtonCentre(int id)
    {
        const test::ProgramRun run = test::RunWlanutil(WLANUTIL_PROGRAM, m_folder.Path(),
                                                       {"dump\n", m_folder.File("store.db"), {}, {}});
        if (run.dumps.empty())
            return {-1, -1};
        const nlohmann::json rect = test::MainControlOf(run.dumps[0], id)["rect"];
        return {rect[0].get<int>() + rect[2].get<int>() / 2, rect[1].get<int>() + rect[3].get<int>() / 2};
    }

    // Starts the utility in a window of its own, then clicks the Set AP button in it.
    void ClickSetAp()
    {
        const auto [x, y] = ButtonCentre(IDC_SET_AP);
        ASSERT_GE(x, 0);
        std::vector<std::string> env = Environment();
        env.push_back("DISPLAY=" + m_display);
        env.push_back("QT_QPA_PLATFORM=xcb");
        m_utility = test::StartProgram({WLANUTIL_PROGRAM, "--store", m_folder.File("store.db").string()}, env,
                                       m_folder.File("utility.log"));
        ASSERT_GT(m_utility, 0);
        const std::vector<std::string> xenv = {"DISPLAY=" + m_display};
        const test::ProgramRun found = test::RunProgram({"/usr/bin/timeout", std::to_string(kBoundMs / 1000),
                                                         XDOTOOL_PROGRAM, "search", "--sync", "--onlyvisible", "--name",
                                                         "^SD WLAN Utility$"},
                                                        xenv, m_folder.Path());
        ASSERT_EQ(found.status, 0) << found.err << test::ReadFile(m_folder.File("utility.log"));
        const std::string window = found.out.substr(0, found.out.find('\n'));
        const test::ProgramRun clicked = test::RunProgram({XDOTOOL_PROGRAM, "mousemove", "--window", window,
                                                           std::to_string(x), std::to_string(y), "click", "1"},
                                                          xenv, m_folder.Path());
        ASSERT_EQ(clicked.status, 0) << clicked.err;
    }

    pid_t m_xvfb = -1;
    pid_t m_utility = -1;
    std::string m_display;
};

TEST_F(SetApWindowTest, TheButtonOpensTheWifiSettings)
{
    StandIn("nm-connection-editor");
    ClickSetAp();
    EXPECT_TRUE(WaitForText(Started(), "nm-connection-editor")) << test::ReadFile(m_folder.File("utility.log"));
}

TEST_F(SetApWindowTest, WithoutASettingsProgramTheButtonSaysWhyOnStandardError)
{
    ClickSetAp();
    EXPECT_TRUE(WaitForText(m_folder.File("utility.log"), "none is installed"))
        << test::ReadFile(m_folder.File("utility.log"));
}

} // namespace
