// The Radio page of the running utility on the simulated card: the switch reaches the card (a radio that
// is off finds no networks), and the stored choices come back when the page is shown again.
#include "resources/RadioTemplate142Ids.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace resources::radio_template142;
using resources::site_survey_template135::IDC_NETWORKS;
using resources::site_survey_template135::IDC_RESCAN;

constexpr const char* kScenario = R"json({
  "seed": 5,
  "bindings": [{"name": "WRX50401", "wireless": true}],
  "card": {"mac": "02-50-40-3A-21-5C", "ip": "192.168.1.23", "survey_ms": 1000},
  "networks": [
    {"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -40,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]}
  ],
  "association": {"ssid": "HomeNet", "link_speed_kbps": 11000}
})json";

int Checked(const nlohmann::json& dump, int id)
{
    return MainControlOf(dump, id).value("checked", -1);
}

int Selection(const nlohmann::json& dump, int id)
{
    return MainControlOf(dump, id).value("selection", -2);
}

// The card's driver stores its settings when it starts, so the page opens on them.
TEST(RadioEndToEndTest, TheSwitchReachesTheCardAndTheStoredChoicesShowOnReturn)
{
    WlanutilRunner runner(WLANUTIL_PROGRAM);
    const ProgramRun run = runner.Run(kScenario,
                                      "tab 3\ndump\n" + step::Click(IDC_RADIO_OFF) + step::Choose(IDC_POWER_SAVING, 2) +
                                          "tab 2\n" + step::Click(IDC_RESCAN) + "wait 3000\ndump\ntab 3\ndump\n" +
                                          step::Click(IDC_RADIO_ON) + "tab 2\n" + step::Click(IDC_RESCAN) +
                                          "wait 3000\ndump\ntab 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 5u) << run.err;

    EXPECT_EQ(ActivePage(run.dumps[0]), "Radio");
    EXPECT_EQ(Checked(run.dumps[0], IDC_RADIO_OFF), 0);
    EXPECT_EQ(Checked(run.dumps[0], IDC_RADIO_ON), 1);
    EXPECT_EQ(Selection(run.dumps[0], IDC_POWER_SAVING), 0);
    EXPECT_FALSE(MainControlOf(run.dumps[0], IDC_CHANNEL).value("visible", true));

    // Switched off, the card finds nothing; the page shows the stored choices on return.
    EXPECT_THAT(MainControlOf(run.dumps[1], IDC_NETWORKS)["rows"], IsEmpty());
    EXPECT_EQ(Checked(run.dumps[2], IDC_RADIO_OFF), 1);
    EXPECT_EQ(Checked(run.dumps[2], IDC_RADIO_ON), 0);
    EXPECT_EQ(Selection(run.dumps[2], IDC_POWER_SAVING), 2);
    EXPECT_EQ(MainControlOf(run.dumps[2], IDC_POWER_SAVING).value("text", ""), "Enable (Fast)");

    // Switched on again, the card finds its network.
    EXPECT_THAT(MainControlOf(run.dumps[3], IDC_NETWORKS)["rows"], SizeIs(1));
    EXPECT_EQ(Checked(run.dumps[4], IDC_RADIO_ON), 1);
    EXPECT_EQ(Selection(run.dumps[4], IDC_POWER_SAVING), 2);
    EXPECT_THAT(run.dumps[4].value("message_boxes", nlohmann::json::array()), IsEmpty());
}

// A second start of the utility on the same store shows what the first one stored.
TEST(RadioEndToEndTest, TheChoicesSurviveARestartOfTheUtility)
{
    WlanutilRunner runner(WLANUTIL_PROGRAM);
    const std::string choose = "tab 3\n" + step::Click(IDC_RADIO_OFF) + step::Choose(IDC_POWER_SAVING, 1);
    ASSERT_EQ(runner.Run(kScenario, choose).status, 0);
    const ProgramRun run = runner.Run(kScenario, "tab 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.err;
    EXPECT_EQ(Checked(run.dumps[0], IDC_RADIO_OFF), 1);
    EXPECT_EQ(Selection(run.dumps[0], IDC_POWER_SAVING), 1);
}

} // namespace
} // namespace test
