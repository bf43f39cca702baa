// wlanctl metrics, read back by a strict parser of the Prometheus text exposition format, and the small
// writers' escaping.
#include "WlanctlFixture.h"
#include "tests/support/Exposition.h"

#include "frontend/metrics/MetricsWriter.h"
#include "programs/wlanctl/Writers.h"

#include <gmock/gmock.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace test {
namespace {

TEST(MetricsParser, RefusesWhatTheFormatDoesNotAllow)
{
    const std::string typed = "# TYPE m gauge\n";
    for (const std::string& bad :
         std::vector<std::string>{"m 1\n", typed + "m{a=\"x} 1\n", typed + "m{a=\"\\q\"} 1\n", typed + "m 1x\n",
                                  typed + "m{a=\"1\",a=\"2\"} 1\n", typed + "1m 1\n", "# TYPE m summary\n"})
        EXPECT_FALSE(ParseExposition(bad).error.empty()) << bad;
    EXPECT_TRUE(ParseExposition(typed + "m{a=\"\\\\\\\"\\n\"} -1.5\n").error.empty());
}

TEST(MetricsWriterTest, EscapesLabelValues)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"a\\b", "a\\\\b"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"two\nlines", "two\\nlines"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(metrics::EscapeLabelValue(text), escaped) << text;
}

TEST(TerseWriterTest, EscapesColonsAndBackslashes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HomeNet", "HomeNet"}, {"a:b", "a\\:b"}, {"a\\b", "a\\\\b"}, {"\\:", "\\\\\\:"}, {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(wlanctl::TerseEscape(text), escaped) << text;
}

TEST(CsvWriterTest, QuotesFieldsThatNeedIt)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\nb", "\"a\nb\""},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(wlanctl::CsvField(text), quoted) << text;
}

// Each family's one sample of the card's adapter, or none where the card does not know the figure.
struct FamilyCase {
    const char* name;
    const char* type;
    std::optional<double> value; // nothing: any value; NaN: no sample at all
};

void ExpectFamilies(const Exposition& exposition, const std::string& adapter, const std::vector<FamilyCase>& cases)
{
    for (const FamilyCase& c : cases) {
        ASSERT_TRUE(exposition.types.count(c.name)) << c.name;
        EXPECT_EQ(exposition.types.at(c.name), c.type) << c.name;
        const auto samples = SamplesOf(exposition, c.name);
        if (c.value && std::isnan(*c.value)) {
            EXPECT_TRUE(samples.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(samples.size(), 1u) << c.name;
        EXPECT_EQ(samples[0].labels.at("adapter"), adapter) << c.name;
        if (c.value) {
            EXPECT_EQ(samples[0].value, *c.value) << c.name;
        }
    }
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

TEST_F(WlanctlTest, MetricsAreValidExpositionWithTheCardsFigures)
{
    StartCard(kAwkwardScenario);
    ASSERT_EQ(Run({"scan"}).code, 0); // the card's survey takes 2 s of the 3 s waited
    const CommandResult result = Run({"metrics"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Exposition exposition = ParseExposition(result.out);
    ASSERT_EQ(exposition.error, "") << result.out;

    ExpectFamilies(exposition, "WRX50401",
                   {
                       {"wlan_connected", "gauge", 1},
                       {"wlan_link_info", "gauge", 1},
                       {"wlan_frequency_hertz", "gauge", 2437e6},
                       {"wlan_signal_dbm", "gauge", {}},
                       {"wlan_signal_percent", "gauge", {}},
                       {"wlan_link_quality_percent", "gauge", {}},
                       {"wlan_transmit_rate_bytes_per_second", "gauge", 687500}, // 5.5 Mbit/s
                       {"wlan_receive_rate_bytes_per_second", "gauge", kNone},
                       {"wlan_connected_seconds", "gauge", 3},
                       {"wlan_beacon_loss_total", "counter", kNone},
                       {"wlan_transmit_frames_total", "counter", {}},
                       {"wlan_receive_frames_total", "counter", {}},
                       {"wlan_transmit_bytes_total", "counter", 36000},
                       {"wlan_receive_bytes_total", "counter", 144000},
                       {"wlan_transmit_errors_total", "counter", 0},
                       {"wlan_receive_errors_total", "counter", 0},
                       {"wlan_transmit_retries_total", "counter", {}},
                       {"wlan_transmit_failed_total", "counter", {}},
                       {"wlan_survey_networks", "gauge", 2},
                       {"wlan_survey_duration_seconds", "gauge", 2},
                   });
    const Sample info = SamplesOf(exposition, "wlan_link_info").at(0);
    EXPECT_EQ(info.labels,
              (std::map<std::string, std::string>{{"adapter", "WRX50401"},
                                                  {"ssid", "Home:Net\\1"},
                                                  {"bssid", "00-0a-1b-2c-3d-4e"},
                                                  {"channel", "6"},
                                                  {"frequency_mhz", "2437"},
                                                  {"mode", "infrastructure"},
                                                  {"security", "open"}}));
    // The 802.11 counters are the Statistics page's: frames sent again, and given up, since the start.
    EXPECT_GT(SamplesOf(exposition, "wlan_transmit_retries_total")[0].value, 0);

    const auto networks = SamplesOf(exposition, "wlan_survey_signal_dbm");
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[0].labels.at("ssid"), "Home:Net\\1");
    EXPECT_EQ(networks[0].labels.at("channel"), "6");
    EXPECT_EQ(networks[1].labels.at("ssid"), "Say \"hi\"");
    EXPECT_EQ(networks[1].labels.at("bssid"), "00-14-6c-11-22-33");
    EXPECT_EQ(networks[1].labels.at("channel"), "14");
    EXPECT_LE(networks[1].value, -95); // the scenario's -100 dBm, drifting
}

TEST_F(WlanctlTest, MetricsOfTheKernelsCardCarryItsStationEntry)
{
    StartReplay(std::string(WLAN_RECORDINGS_DIR) + "/associated-laptop.jsonl");
    const CommandResult result = Run({"metrics"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Exposition exposition = ParseExposition(result.out);
    ASSERT_EQ(exposition.error, "") << result.out;
    ExpectFamilies(exposition, "wlan0",
                   {
                       {"wlan_transmit_rate_bytes_per_second", "gauge", 6750000}, // 54 Mbit/s
                       {"wlan_receive_rate_bytes_per_second", "gauge", 8125000},  // 65 Mbit/s
                       {"wlan_connected_seconds", "gauge", 1834},
                       {"wlan_beacon_loss_total", "counter", 2},
                       {"wlan_transmit_retries_total", "counter", 17},
                       {"wlan_transmit_failed_total", "counter", 3},
                       {"wlan_survey_networks", "gauge", 5},
                       {"wlan_survey_duration_seconds", "gauge", kNone}, // no scan was asked for here
                   });
    const Sample info = SamplesOf(exposition, "wlan_link_info").at(0);
    EXPECT_EQ(info.labels.at("ssid"), "Café");
    EXPECT_EQ(info.labels.at("security"), "WPA2");
    EXPECT_EQ(info.labels.at("frequency_mhz"), "2437");
}

TEST_F(WlanctlTest, MetricsLeaveOutWhatTheCardDoesNotGiveWhileDisconnected)
{
    StartCard(kAwkwardScenario);
    ASSERT_EQ(Run({"radio", "off"}).code, 0);
    const CommandResult result = Run({"metrics"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Exposition exposition = ParseExposition(result.out);
    ASSERT_EQ(exposition.error, "") << result.out;
    EXPECT_EQ(SamplesOf(exposition, "wlan_connected")[0].value, 0);
    EXPECT_TRUE(SamplesOf(exposition, "wlan_signal_dbm").empty());
}

} // namespace
} // namespace test
