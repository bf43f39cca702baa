// wlan-driverd serving the kernel's card from a recording: the utility and wlanctl on its socket see what
// they see when they host the same recording themselves.
#include "tests/support/DaemonProcess.h"

#include "resources/SiteSurveyTemplate135Ids.h"
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace resources::status_template130;
using namespace resources::site_survey_template135;

using testing_support::DaemonProcess;
using ::testing::HasSubstr;

const std::string kAssociated = std::string(WLAN_RECORDINGS_DIR) + "/associated-laptop.jsonl";
const std::string kIdle = std::string(WLAN_RECORDINGS_DIR) + "/idle-interface.jsonl";

class ReplayedDaemonTest : public ::testing::Test {
protected:
    void StartDaemon(const std::string& recording)
    {
        m_recording = recording;
        ASSERT_TRUE(daemon.Start({"--card", "replay:" + recording})) << daemon.Log();
    }

    // wlanctl on the daemon, and on the same recording hosted in its own process.
    ProgramRun CtlOnDaemon(const std::vector<std::string>& args)
    {
        return Ctl({"--daemon", daemon.SocketPath()}, args);
    }
    ProgramRun CtlInProcess(const std::vector<std::string>& args)
    {
        return Ctl({"--card", "replay:" + m_recording}, args);
    }

    // The utility, headless, on the daemon and in its own process.
    ProgramRun UtilOnDaemon(const std::string& script) { return Util(script, {"--daemon", daemon.SocketPath()}); }
    ProgramRun UtilInProcess(const std::string& script) { return Util(script, {"--card", "replay:" + m_recording}); }

    DaemonProcess daemon;

private:
    ProgramRun Ctl(std::vector<std::string> card, const std::vector<std::string>& args)
    {
        card.insert(card.begin(), {WLANCTL_PROGRAM, "--store", (m_folder.Path() / "ctl.db").string()});
        card.insert(card.end(), args.begin(), args.end());
        return RunProgram(card, ProgramEnvironment(m_folder.Path()), m_folder.Path());
    }

    ProgramRun Util(const std::string& script, std::vector<std::string> card)
    {
        const std::filesystem::path file = m_folder.Path() / "steps.script";
        std::ofstream(file) << script;
        card.insert(card.begin(),
                    {WLANUTIL_PROGRAM, "--headless", "--store", (m_folder.Path() / "util.db").string(), "--script",
                     file.string()});
        return RunProgram(card, ProgramEnvironment(m_folder.Path()), m_folder.Path());
    }

    TempFolder m_folder;
    std::string m_recording;
};

TEST_F(ReplayedDaemonTest, WlanctlStatusAndSurveyOnTheDaemonAreThoseInProcess)
{
    StartDaemon(kAssociated);
    const ProgramRun status = CtlOnDaemon({"--json", "status"});
    ASSERT_EQ(status.status, 0) << status.err;
    const nlohmann::json link = nlohmann::json::parse(status.out, nullptr, false);
    ASSERT_TRUE(link.is_object()) << status.out;
    EXPECT_EQ(link["adapter"], "wlan0");
    EXPECT_EQ(link["ssid"], "Caf\xC3\xA9");
    EXPECT_EQ(link["bssid"], "00-11-22-33-44-55");
    EXPECT_EQ(link["signal_dbm"], -51);
    EXPECT_EQ(link["channel"], 6);
    const ProgramRun hostedStatus = CtlInProcess({"--json", "status"});
    ASSERT_EQ(hostedStatus.status, 0) << hostedStatus.err;
    EXPECT_EQ(status.out, hostedStatus.out);

    const ProgramRun survey = CtlOnDaemon({"scan"});
    ASSERT_EQ(survey.status, 0) << survey.err;
    EXPECT_THAT(survey.out, HasSubstr("Office-5G  00-11-22-33-44-77  AP      yes"));
    EXPECT_THAT(survey.out, HasSubstr("adhoc-lab  02-1a-2b-3c-4d-5e  Ad hoc"));
    const ProgramRun hostedSurvey = CtlInProcess({"scan"});
    ASSERT_EQ(hostedSurvey.status, 0) << hostedSurvey.err;
    EXPECT_EQ(survey.out, hostedSurvey.out);
}

// The daemon's card runs in real time, so the script's waits take as long on the clock.
TEST_F(ReplayedDaemonTest, TheUtilitysPagesOnTheDaemonAreThoseInProcess)
{
    StartDaemon(kAssociated);
    const std::string script = "wait 1000\ndump\ntab 2\n" + step::Click(IDC_RESCAN) + "wait 3500\ndump\n";
    const ProgramRun served = UtilOnDaemon(script);
    ASSERT_EQ(served.status, 0) << served.err;
    const ProgramRun hosted = UtilInProcess(script);
    ASSERT_EQ(hosted.status, 0) << hosted.err;
    ASSERT_EQ(served.dumps.size(), 2u) << served.out;
    ASSERT_EQ(hosted.dumps.size(), 2u) << hosted.out;
    EXPECT_EQ(MainControlOf(served.dumps[0], IDC_SSID)["text"], "Caf\xC3\xA9");
    EXPECT_EQ(MainControlOf(served.dumps[0], IDC_STATUS)["text"], "Connected: 00-11-22-33-44-55");
    EXPECT_EQ(MainControlOf(served.dumps[1], IDC_NETWORKS)["rows"].size(), 5u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(served.dumps[i]["windows"], hosted.dumps[i]["windows"]) << i;
}

// A refusal for lack of rights is the daemon's to tell, once, however many clients ask.
TEST_F(ReplayedDaemonTest, AScanRefusedForLackOfRightsFailsTheCommandAndTheDaemonTellsItOnce)
{
    StartDaemon(kIdle);
    for (int i = 0; i < 2; ++i) {
        const ProgramRun survey = CtlOnDaemon({"scan"});
        EXPECT_NE(survey.status, 0) << survey.out;
        EXPECT_THAT(survey.err, HasSubstr("the card did not start a survey"));
    }
    const ProgramRun status = CtlOnDaemon({"--json", "status"});
    ASSERT_EQ(status.status, 0) << status.err;
    EXPECT_EQ(nlohmann::json::parse(status.out, nullptr, false).value("connected", true), false) << status.out;
    const std::string log = daemon.Log();
    const std::string told = "it needs the CAP_NET_ADMIN capability";
    const std::size_t first = log.find(told);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(told, first + 1), std::string::npos) << log;
}

} // namespace
} // namespace test
