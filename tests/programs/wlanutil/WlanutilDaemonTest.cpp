// wlanutil on a real wlan-driverd: the options that only make sense without one, the store the daemon's
// card reads, and a headless script that waits as long as the daemon's card takes.
#include "tests/support/DaemonProcess.h"

#include "resources/RadioTemplate142Ids.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

namespace test {
namespace {

namespace fs = std::filesystem;
using testing_support::DaemonProcess;
using resources::site_survey_template135::IDC_NETWORKS;
using resources::site_survey_template135::IDC_RESCAN;

class WlanutilDaemonTest : public testing::Test {
protected:
    // A headless run of script on the daemon, with further options; no --store unless given.
    ProgramRun Run(const std::string& script, std::vector<std::string> options = {})
    {
        const fs::path file = runner.Folder() / "daemon.script";
        std::ofstream(file) << script;
        std::vector<std::string> argv = {WLANUTIL_PROGRAM,    "--headless", "--daemon",
                                         daemon.SocketPath(), "--script",   file.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        return RunProgram(std::move(argv), ProgramEnvironment(runner.Folder()), runner.Folder());
    }

    std::string DaemonStore() const { return daemon.Folder().File("daemon.db"); }

    WlanutilRunner runner{WLANUTIL_PROGRAM};
    DaemonProcess daemon;
};

TEST_F(WlanutilDaemonTest, AScenarioBesideADaemonIsAUsageErrorEvenWhenItsFileIsMissing)
{
    const fs::path present = runner.Folder() / "present.json";
    std::ofstream(present) << "{}";
    for (const fs::path& scenario : {present, runner.Folder() / "missing.json"}) {
        SCOPED_TRACE(scenario);
        const ProgramRun run = RunProgram({WLANUTIL_PROGRAM, "--headless", "--daemon", daemon.SocketPath(),
                                           "--scenario", scenario.string()},
                                          ProgramEnvironment(runner.Folder()), runner.Folder());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--scenario"), std::string::npos) << run.err;
    }
}

TEST_F(WlanutilDaemonTest, TheStatusPageShowsTheDaemonsCardAddress)
{
    ASSERT_TRUE(daemon.Start({"--store", DaemonStore()})) << daemon.Log();
    const ProgramRun run = Run("wait 1500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    EXPECT_EQ(ActivePage(run.dumps[0]), "Status");
    EXPECT_EQ(MainControlOf(run.dumps[0], resources::status_template130::IDC_IP)["text"], "192.168.1.23");
}

// The daemon's survey runs in real time; the script's wait gives it that time.
TEST_F(WlanutilDaemonTest, AHeadlessRescanThroughTheDaemonListsTheNetworksFound)
{
    ASSERT_TRUE(daemon.Start({"--store", DaemonStore()})) << daemon.Log();
    const ProgramRun run = Run("tab 2\n" + step::Click(IDC_RESCAN) + "wait 3000\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    EXPECT_EQ(ActivePage(run.dumps[0]), "Site Survey");
    EXPECT_FALSE(MainControlOf(run.dumps[0], IDC_NETWORKS)["rows"].empty());
}

// The radio switched off stays off over a restart of the daemon: the utility stored it where the
// daemon's card reads it.
TEST_F(WlanutilDaemonTest, SettingsGoToTheDaemonsStoreAndSurviveItsRestart)
{
    ASSERT_TRUE(daemon.Start({"--store", DaemonStore()})) << daemon.Log();
    const ProgramRun off = Run("tab 3\n" + step::Click(resources::radio_template142::IDC_RADIO_OFF));
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(off.err.find("warning"), std::string::npos) << off.err;

    daemon.Signal(SIGTERM);
    ASSERT_TRUE(daemon.Start({"--store", DaemonStore()}, daemon.SocketPath())) << daemon.Log();
    const ProgramRun run = Run("tab 2\n" + step::Click(IDC_RESCAN) + "wait 3000\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    EXPECT_TRUE(MainControlOf(run.dumps[0], IDC_NETWORKS)["rows"].empty()) << "the radio came back on";
}

TEST_F(WlanutilDaemonTest, AStoreOtherThanTheDaemonsIsWarnedOfOnce)
{
    ASSERT_TRUE(daemon.Start({"--store", DaemonStore()})) << daemon.Log();
    const std::string other = (runner.Folder() / "other.db").string();
    const ProgramRun run = Run("tab 3\n", {"--store", other});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::size_t first = run.err.find("warning");
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(DaemonStore()), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("warning", first + 1), std::string::npos) << run.err;

    const ProgramRun same = Run("tab 3\n", {"--store", DaemonStore()});
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err.find("warning"), std::string::npos) << same.err;
}

} // namespace
} // namespace test
