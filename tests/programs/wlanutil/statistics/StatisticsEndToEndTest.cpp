// The Statistics page of the running utility on the simulated card with steady traffic: counters from the
// start-up baseline, the throughput of each three-second step, "Reset", and no polling while away.
#include "resources/StatisticsTemplate134Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace resources::statistics_template134;

// 300,000 bytes sent and 75,000 received every three seconds; 40 and 90 frames a second, no errors.
constexpr const char* kScenario = R"json({
  "seed": 3,
  "bindings": [{"name": "WRX50401", "wireless": true}],
  "card": {"mac": "02-50-40-3A-21-5C", "ip": "192.168.1.23"},
  "networks": [{"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -30,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]}],
  "association": {"ssid": "HomeNet", "link_speed_kbps": 11000},
  "traffic": {"tx_bytes_per_s": 100000, "rx_bytes_per_s": 25000, "tx_frames_per_s": 40, "rx_frames_per_s": 90,
     "tx_error_rate": 0, "rx_error_rate": 0}
})json";

struct Shown {
    std::uint64_t timeMs;
    const char* txSuccess;
    const char* txThroughput;
    const char* rxSuccess;
    const char* rxThroughput;
};

std::string Text(const nlohmann::json& dump, int id)
{
    return MainControlOf(dump, id).value("text", std::string("<missing>"));
}

TEST(StatisticsEndToEndTest, CountersAndThroughputFollowTheTrafficAcrossResetAndAbsence)
{
    WlanutilRunner runner(WLANUTIL_PROGRAM);
    const ProgramRun run = runner.Run(kScenario,
                                      "wait 1000\ntab 1\ndump\nwait 3000\ndump\n" + step::Click(IDC_RESET) +
                                          "dump\ntab 0\nwait 6000\ntab 1\ndump\nwait 3000\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Shown expected[] = {
        {1000, "40", "0.00", "90", "0.00"},           // activation: counters only
        {4000, "160", "  800.00", "360", "  200.00"}, // one polling step
        {4000, "0", "0.00", "0", "0.00"},             // Reset
        {10000, "240", "0.00", "540", "0.00"},        // back after 6 s away: counters only
        {13000, "360", "  800.00", "810", "  200.00"},
    };
    ASSERT_EQ(run.dumps.size(), std::size(expected)) << run.err;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const nlohmann::json& dump = run.dumps[i];
        SCOPED_TRACE(dump.dump());
        EXPECT_EQ(dump.value("time_ms", 0u), expected[i].timeMs);
        EXPECT_EQ(ActivePage(dump), "Statistics");
        EXPECT_EQ(Text(dump, IDC_TX_SUCCESS), expected[i].txSuccess);
        EXPECT_EQ(Text(dump, IDC_TX_ERROR), "0");
        EXPECT_EQ(Text(dump, IDC_TX_THROUGHPUT), expected[i].txThroughput);
        EXPECT_EQ(Text(dump, IDC_RX_SUCCESS), expected[i].rxSuccess);
        EXPECT_EQ(Text(dump, IDC_RX_CRC_ERROR), "0");
        EXPECT_EQ(Text(dump, IDC_RX_THROUGHPUT), expected[i].rxThroughput);
    }
}

} // namespace
} // namespace test
