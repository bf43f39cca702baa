// wlanctl metrics, read back by a strict parser of the Prometheus text exposition format, and the small
// writers' escaping.
#include "WlanctlFixture.h"
#include "tests/support/Exposition.h"

#include "programs/wlanctl/MetricsWriter.h"
#include "programs/wlanctl/Writers.h"

#include <gmock/gmock.h>

#include <cctype>
#include <map>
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
        EXPECT_EQ(wlanctl::EscapeLabelValue(text), escaped) << text;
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

TEST_F(WlanctlTest, MetricsAreValidExpositionWithTheCardsFigures)
{
    StartCard(kAwkwardScenario);
    ASSERT_EQ(Run({"scan"}).code, 0);
    const CommandResult result = Run({"metrics"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Exposition exposition = ParseExposition(result.out);
    ASSERT_EQ(exposition.error, "") << result.out;

    for (const char* name : {"wlan_connected", "wlan_signal_dbm", "wlan_link_quality_percent",
                             "wlan_link_speed_bits_per_second", "wlan_transmit_frames_total",
                             "wlan_receive_frames_total", "wlan_transmit_bytes_total", "wlan_receive_bytes_total",
                             "wlan_transmit_errors_total", "wlan_receive_errors_total", "wlan_survey_networks"}) {
        const auto samples = SamplesOf(exposition, name);
        ASSERT_EQ(samples.size(), 1u) << name;
        EXPECT_EQ(samples[0].labels.at("adapter"), "WRX50401") << name;
    }
    EXPECT_EQ(exposition.types.at("wlan_transmit_bytes_total"), "counter");
    EXPECT_EQ(SamplesOf(exposition, "wlan_connected")[0].value, 1);
    EXPECT_EQ(SamplesOf(exposition, "wlan_link_speed_bits_per_second")[0].value, 5500000);
    EXPECT_EQ(SamplesOf(exposition, "wlan_survey_networks")[0].value, 2);

    const auto networks = SamplesOf(exposition, "wlan_survey_signal_dbm");
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[0].labels.at("ssid"), "Home:Net\\1");
    EXPECT_EQ(networks[1].labels.at("ssid"), "Say \"hi\"");
    EXPECT_EQ(networks[1].labels.at("bssid"), "00-14-6c-11-22-33");
    EXPECT_LE(networks[1].value, -95); // the scenario's -100 dBm, drifting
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
