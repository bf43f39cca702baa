// The utility on the kernel's card answered from the recordings of driver/linux/recordings: the Status
// page and the Site Survey page as the recorded kernel describes the link and the networks around it.
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::vector<std::string>>;

const std::string kAssociated = std::string(WLAN_RECORDINGS_DIR) + "/associated-laptop.jsonl";
const std::string kIdle = std::string(WLAN_RECORDINGS_DIR) + "/idle-interface.jsonl";
constexpr char kRightsMessage[] = "The kernel refused to start a scan on wlan0: it needs the CAP_NET_ADMIN capability.";

class ReplayedCardTest : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& recording, const std::string& script)
    {
        return runner.Run({}, script, {"--card", "replay:" + recording});
    }

    WlanutilRunner runner{WLANUTIL_PROGRAM};
};

Rows RowsOf(const nlohmann::json& dump)
{
    return MainControlOf(dump, 1047).value("rows", Rows{});
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The link as the recording holds it, at start-up and after the timers have refreshed every field: the
// station entry's -51 dBm is 72 %; its 54 Mbps is none of the card's four rates, so Tx Rate stays empty.
TEST_F(ReplayedCardTest, TheStatusPageShowsTheRecordedLink)
{
    const ProgramRun run = Run(kAssociated, "dump\nwait 6500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    for (const nlohmann::json& dump : run.dumps) {
        SCOPED_TRACE(dump.dump());
        EXPECT_EQ(ActivePage(dump), "Status");
        auto controls = ControlsById(dump);
        EXPECT_EQ(controls[1000]["items"], nlohmann::json::array({"wlan0"}));
        EXPECT_EQ(controls[1003]["text"], "Caf\xC3\xA9");
        EXPECT_EQ(controls[1004]["text"], "Connected: 00-11-22-33-44-55");
        EXPECT_EQ(controls[1005]["text"], "Infrastructure Station");
        EXPECT_EQ(controls[1006]["text"], "6");
        EXPECT_EQ(controls[1007]["text"], "");
        EXPECT_EQ(controls[1011]["position"], 72);
        EXPECT_EQ(controls[1013]["text"], "00-21-6A-11-22-33");
        EXPECT_THAT(dump["message_boxes"], IsEmpty());
    }
    EXPECT_EQ(run.err.find("does not hold"), std::string::npos) << run.err;
}

// The hidden network has no name, the IBSS is "Ad hoc", 5180 MHz is no 2.4 GHz channel, and a network
// that announces no rates has an empty cell; the rates past the card's four leave bare separators.
TEST_F(ReplayedCardTest, ARescanListsTheRecordedNetworks)
{
    const ProgramRun run = Run(kAssociated, "tab 2\nclick 1048\nwait 3500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    const nlohmann::json& dump = run.dumps[0];
    EXPECT_EQ(ActivePage(dump), "Site Survey");
    EXPECT_EQ(dump["windows"].size(), 1u) << "the progress dialog is still open";
    EXPECT_THAT(MainControlOf(dump, 1047).value("columns", std::vector<std::string>{}),
                ElementsAre("SSID", "BSSID", "Mode", "WEP", "CH", "Signal", "Support Rates"));
    EXPECT_THAT(RowsOf(dump),
                ElementsAre(ElementsAre("Caf\xC3\xA9", "00-11-22-33-44-55", "AP", "On", "6", "70 %",
                                        "1M*, 2M*, 5.5M*, 11M*, , , , "),
                            ElementsAre("", "00-11-22-33-44-66", "AP", "On", "11", "22 %",
                                        "1M*, 2M*, 5.5M*, 11M*, , , , "),
                            ElementsAre("adhoc-lab", "02-1a-2b-3c-4d-5e", "Ad hoc", "Off", "1", "37 %",
                                        "1M*, 2M*, 5.5M, 11M"),
                            ElementsAre("Office-5G", "00-11-22-33-44-77", "AP", "On", "", "40 %", "*, , *, , *, , , "),
                            ElementsAre("norates", "00-0f-66-01-02-03", "AP", "Off", "6", "1 %", "")));
    EXPECT_THAT(dump["message_boxes"], IsEmpty());
}

// Refused twice for lack of rights: the progress dialog still ends, the list stays empty, the run goes
// on, and the user is told once which right is missing.
TEST_F(ReplayedCardTest, AScanRefusedForLackOfRightsIsToldOnceAndTheListStaysEmpty)
{
    const ProgramRun run = Run(kIdle, "tab 2\nclick 1048\nwait 3500\ndump\nclick 1048\nwait 3500\ndump\ntab 0\nwait 3500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u) << run.out;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ActivePage(run.dumps[i]), "Site Survey");
        EXPECT_EQ(run.dumps[i]["windows"].size(), 1u) << "the progress dialog is still open";
        EXPECT_THAT(RowsOf(run.dumps[i]), IsEmpty());
        EXPECT_THAT(run.dumps[i]["message_boxes"], IsEmpty());
    }
    const nlohmann::json& status = run.dumps[2];
    EXPECT_EQ(ActivePage(status), "Status");
    EXPECT_EQ(MainControlOf(status, 1003)["text"], "");
    EXPECT_EQ(MainControlOf(status, 1004)["text"], "Disconnected.");
    EXPECT_EQ(MainControlOf(status, 1011)["position"], 0);
    EXPECT_EQ(Occurrences(run.err, kRightsMessage), 1u) << run.err;
}

} // namespace
} // namespace test
