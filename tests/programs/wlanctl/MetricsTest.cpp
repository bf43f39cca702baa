// wlanctl metrics, read back by a strict parser of the Prometheus text exposition format, and the small
// writers' escaping.
#include "WlanctlFixture.h"

#include "programs/wlanctl/MetricsWriter.h"
#include "programs/wlanctl/Writers.h"

#include <gmock/gmock.h>

#include <cctype>
#include <map>
#include <sstream>

namespace test {
namespace {

struct Sample {
    std::string name;
    std::map<std::string, std::string> labels;
    double value = 0;
};

struct Exposition {
    std::map<std::string, std::string> types;
    std::vector<Sample> samples;
    std::string error;  // the first line that breaks the format
};

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

std::string ReadName(const std::string& line, std::size_t& at)
{
    const std::size_t start = at;
    if (at < line.size() && IsNameStart(line[at]))
        ++at;
    while (at > start && at < line.size() && IsNameChar(line[at]))
        ++at;
    return line.substr(start, at - start);
}

// A quoted label value with \\, \" and \n the only escapes.
bool ReadLabelValue(const std::string& line, std::size_t& at, std::string& value)
{
    if (at >= line.size() || line[at++] != '"')
        return false;
    while (at < line.size() && line[at] != '"') {
        if (line[at] == '\\') {
            if (++at >= line.size())
                return false;
            const char c = line[at];
            if (c == 'n')
                value += '\n';
            else if (c == '\\' || c == '"')
                value += c;
            else
                return false;
        } else if (line[at] == '\n') {
            return false;
        } else {
            value += line[at];
        }
        ++at;
    }
    return at++ < line.size();
}

bool ReadLabels(const std::string& line, std::size_t& at, std::map<std::string, std::string>& labels)
{
    if (at >= line.size() || line[at] != '{')
        return true;
    ++at;
    while (at < line.size() && line[at] != '}') {
        const std::string name = ReadName(line, at);
        std::string value;
        if (name.empty() || at >= line.size() || line[at++] != '=' || !ReadLabelValue(line, at, value))
            return false;
        if (!labels.emplace(name, value).second)
            return false;
        if (at < line.size() && line[at] == ',')
            ++at;
    }
    return at++ < line.size();
}

bool ParseSample(const std::string& line, const Exposition& exposition, Sample& sample)
{
    std::size_t at = 0;
    sample.name = ReadName(line, at);
    if (sample.name.empty() || !exposition.types.contains(sample.name))
        return false;
    if (!ReadLabels(line, at, sample.labels) || at >= line.size() || line[at++] != ' ')
        return false;
    const std::string number = line.substr(at);
    std::size_t used = 0;
    try {
        sample.value = std::stod(number, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == number.size();
}

bool ParseComment(const std::string& line, Exposition& exposition)
{
    std::istringstream words(line);
    std::string hash, keyword, name, rest;
    words >> hash >> keyword >> name;
    std::getline(words, rest);
    if (keyword == "HELP")
        return !name.empty() && !exposition.types.contains(name);
    if (keyword != "TYPE" || (rest != " gauge" && rest != " counter") || exposition.types.contains(name))
        return false;
    exposition.types[name] = rest.substr(1);
    return true;
}

Exposition ParseExposition(const std::string& text)
{
    Exposition exposition;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Sample sample;
        const bool ok = line.starts_with("# ") ? ParseComment(line, exposition) : ParseSample(line, exposition, sample);
        if (!ok) {
            exposition.error = line;
            return exposition;
        }
        if (!sample.name.empty())
            exposition.samples.push_back(sample);
    }
    return exposition;
}

std::vector<Sample> SamplesOf(const Exposition& exposition, const std::string& name)
{
    std::vector<Sample> found;
    for (const Sample& sample : exposition.samples)
        if (sample.name == name)
            found.push_back(sample);
    return found;
}

TEST(MetricsParser, RefusesWhatTheFormatDoesNotAllow)
{
    const std::string typed = "# TYPE m gauge\n";
    for (const std::string& bad : std::vector<std::string>{"m 1\n", typed + "m{a=\"x} 1\n", typed + "m{a=\"\\q\"} 1\n", typed + "m 1x\n",
                                  typed + "m{a=\"1\",a=\"2\"} 1\n", typed + "1m 1\n", "# TYPE m summary\n"})
        EXPECT_FALSE(ParseExposition(bad).error.empty()) << bad;
    EXPECT_TRUE(ParseExposition(typed + "m{a=\"\\\\\\\"\\n\"} -1.5\n").error.empty());
}

TEST(MetricsWriterTest, EscapesLabelValues)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"}, {"a\\b", "a\\\\b"}, {"say \"hi\"", "say \\\"hi\\\""}, {"two\nlines", "two\\nlines"},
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
        {"plain", "plain"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"a\nb", "\"a\nb\""},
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
    EXPECT_LE(networks[1].value, -95);  // the scenario's -100 dBm, drifting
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
