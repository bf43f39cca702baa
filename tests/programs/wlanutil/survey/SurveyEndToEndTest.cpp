// The Site Survey page of the running utility on the simulated card: "&Rescan" under the progress
// dialog, the rows of the networks found, and a survey that finds more than the list can hold.
#include "resources/SiteSurveyTemplate135Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::vector<std::string>>;
using namespace resources::site_survey_template135;

// Signals far beyond both ends of the scale, so that the card's drift cannot change the percentages.
constexpr const char* kScenario = R"json({
  "seed": 11,
  "bindings": [{"name": "WRX50401", "wireless": true}],
  "card": {"mac": "02-50-40-3A-21-5C", "ip": "192.168.1.23", "survey_ms": 2000},
  "networks": [
    {"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -20,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]},
    {"ssid": "Lab Cell", "bssid": "02-11-22-33-44-55", "channel": 14, "rssi": -110,
     "privacy": true, "mode": "adhoc", "rates": [2, 4, 12, 22]}
  ],
  "association": {"ssid": "HomeNet", "link_speed_kbps": 11000}
})json";

std::string ManyNetworks(int count)
{
    std::string networks;
    for (int i = 0; i < count; ++i) {
        char bssid[32];
        std::snprintf(bssid, sizeof bssid, "00-0A-1B-2C-3D-%02X", i);
        networks += std::string(i == 0 ? "" : ",") + R"({"ssid": "Net)" + std::to_string(i) + R"(", "bssid": ")" +
            bssid + R"(", "channel": 1, "rssi": -50, "mode": "infrastructure", "rates": [130]})";
    }
    return R"({"seed": 1, "bindings": [{"name": "WRX50401", "wireless": true}], "networks": [)" + networks + "]}";
}

Rows RowsOf(const nlohmann::json& dump)
{
    return MainControlOf(dump, IDC_NETWORKS).value("rows", Rows{});
}

TEST(SurveyEndToEndTest, RescanShowsTheNetworksFoundAfterTheProgressDialog)
{
    WlanutilRunner runner(WLANUTIL_PROGRAM);
    const ProgramRun run = runner.Run(kScenario,
                                      "tab 2\ndump\n" + step::Click(IDC_RESCAN) + "wait 1500\ndump\nwait 1500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u) << run.err;

    const nlohmann::json& before = run.dumps[0];
    EXPECT_EQ(ActivePage(before), "Site Survey");
    EXPECT_THAT(MainControlOf(before, IDC_NETWORKS).value("columns", std::vector<std::string>{}),
                ElementsAre("SSID", "BSSID", "Mode", "WEP", "CH", "Signal", "Support Rates"));
    EXPECT_THAT(RowsOf(before), IsEmpty());

    // Half way the progress dialog is on top and the list is not read yet.
    const nlohmann::json& during = run.dumps[1];
    ASSERT_EQ(during["windows"].size(), 2u);
    EXPECT_EQ(during["windows"][1].value("caption", ""), "Processing ...");
    EXPECT_THAT(RowsOf(during), IsEmpty());

    const nlohmann::json& after = run.dumps[2];
    EXPECT_EQ(after.value("time_ms", 0), 3000);
    EXPECT_EQ(after["windows"].size(), 1u);
    EXPECT_THAT(RowsOf(after),
                ElementsAre(ElementsAre("HomeNet", "00-0a-1b-2c-3d-4e", "AP", "Off", "6", "100 %",
                                        "1M*, 2M*, 5.5M*, 11M*"),
                            ElementsAre("Lab Cell", "02-11-22-33-44-55", "Ad hoc", "On", "14", "1 %",
                                        "1M, 2M, 6M, 11M")));
    EXPECT_THAT(after.value("message_boxes", nlohmann::json::array()), IsEmpty());
}

TEST(SurveyEndToEndTest, ASurveyOfMoreThanThirtyTwoNetworksIsRefusedWithTheMessage)
{
    WlanutilRunner runner(WLANUTIL_PROGRAM);
    const ProgramRun run = runner.Run(ManyNetworks(33), "tab 2\n" + step::Click(IDC_RESCAN) + "wait 3000\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.err;
    EXPECT_THAT(RowsOf(run.dumps[0]), IsEmpty());
    EXPECT_EQ(run.dumps[0].value("message_boxes", nlohmann::json::array()).dump(),
              R"(["listBssid.NumberOfItems > MAX_NUM_SCAN_LIST"])");
}

} // namespace
} // namespace test
