// The Status page of the running utility on the simulated card: its fields over the first seconds, a
// link that drops and comes back, and "Set AP" without its shortcut.
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::IsEmpty;
using namespace resources::status_template130;

// One strong access point (the signal stays at the top of the bar), a drop at 6.5 s, back at 16.5 s.
constexpr const char* kScenario = R"json({
  "seed": 7,
  "bindings": [{"name": "WRX50401", "wireless": true}],
  "card": {"mac": "02-50-40-3A-21-5C", "ip": "192.168.1.23", "driver_version": [1, 2, 3, 45]},
  "networks": [
    {"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -30,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]}
  ],
  "association": {"ssid": "HomeNet", "link_speed_kbps": 11000},
  "events": [{"at_ms": 6500, "type": "link_drop"}, {"at_ms": 16500, "type": "link_restore"}]
})json";

struct Expected {
    std::uint64_t timeMs;
    const char* status;
    const char* rate;
    int signal;
};

class StatusEndToEndTest : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& script, const std::string& scenario = kScenario)
    {
        return runner.Run(scenario, script);
    }
    WlanutilRunner runner{WLANUTIL_PROGRAM};
};

TEST_F(StatusEndToEndTest, TheStatusFieldsFollowTheLinkThroughADropAndBack)
{
    const ProgramRun run = Run("dump\nwait 3000\ndump\nwait 2000\ndump\nwait 5000\ndump\nwait 3000\ndump\n"
                               "wait 7000\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Expected expected[] = {
        {0, "Connected: 00-0A-1B-2C-3D-4E", "11 Mbps", 100},
        // The 3 s disconnected refresh comes before the 5 s link refresh: code 7 keeps the status text.
        {3000, "Connected: 00-0A-1B-2C-3D-4E", "", 100},
        {5000, "Connected: 00-0A-1B-2C-3D-4E", "11 Mbps", 100},
        {10000, "Disconnected", "11 Mbps", 0},
        {13000, "Disconnected. BSSID: 00-0A-1B-2C-3D-4E", "", 0}, // code 8: the lost access point
        {20000, "Connected: 00-0A-1B-2C-3D-4E", "11 Mbps", 100},
    };
    ASSERT_EQ(run.dumps.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const nlohmann::json& dump = run.dumps[i];
        SCOPED_TRACE(dump.dump());
        EXPECT_EQ(dump["time_ms"], expected[i].timeMs);
        EXPECT_EQ(dump["windows"][0]["active_page"], "Status");
        auto controls = ControlsById(dump);
        EXPECT_EQ(controls[IDC_SSID]["text"], "HomeNet");
        EXPECT_EQ(controls[IDC_STATUS]["text"], expected[i].status);
        EXPECT_EQ(controls[IDC_TYPE]["text"], "Infrastructure Station");
        EXPECT_EQ(controls[IDC_CHANNEL]["text"], "6");
        EXPECT_EQ(controls[IDC_TX_RATE]["text"], expected[i].rate);
        EXPECT_EQ(controls[IDC_SIGNAL_BAR]["position"], expected[i].signal);
        EXPECT_EQ(controls[IDC_IP]["text"], "192.168.1.23");
        EXPECT_EQ(controls[IDC_MAC]["text"], "02-50-40-3A-21-5C");
        EXPECT_EQ(controls[IDC_PROFILE]["visible"], false);
        EXPECT_EQ(controls[IDC_CONFIG]["visible"], false);
        EXPECT_THAT(dump["message_boxes"], IsEmpty());
    }
}

TEST_F(StatusEndToEndTest, SetApWithoutItsShortcutShowsNothing)
{
    const ProgramRun run = Run(step::Click(IDC_SET_AP) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_THAT(run.dumps[0]["message_boxes"], IsEmpty());
    EXPECT_EQ(run.dumps[0]["windows"].size(), 1u);
}

} // namespace
} // namespace test
