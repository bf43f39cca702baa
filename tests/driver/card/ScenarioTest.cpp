// Scenario files: the built-in one, the fields a file can set, and every kind of mistake reported with
// the file, the JSON path and the field.
#include "driver/card/Scenario.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using driver::ParseScenario;
using Json = nlohmann::json;

// Parses scenario JSON and checks either the values that come out or the error that names the
// mistake. The error table starts from one valid document: each case spoils a fresh copy, which is
// turned back into text and parsed, and the error's parts are compared with the case. A separate
// test keeps that base document valid, because the table means nothing without it. The last tests
// go through real files in a temporary folder, where the path takes the place of the document
// name.
TEST(ScenarioTest, TheBuiltInScenarioHasTheCardBindingAWiredOneAndNetworksOnSeveralChannels)
{
    // The second argument is only a label for the text; errors carry it as their input.
    const base::Result<driver::Scenario> result = ParseScenario(driver::DefaultScenarioText(), "<built-in>");
    // The assertion ends the test before value() is taken from a failed result. The streamed error
    // is evaluated only on failure, so a good result is not asked for its error.
    ASSERT_TRUE(result.ok()) << result.error().Message();
    const driver::Scenario& s = result.value();
    ASSERT_EQ(s.bindings.size(), 2u);
    EXPECT_EQ(s.bindings[0].name, "WRX50401");
    EXPECT_TRUE(s.bindings[0].wireless);
    EXPECT_FALSE(s.bindings[1].wireless);
    // Compares addresses: CardBinding points into the scenario's own list, so the pointer is good
    // only while the scenario lives and the list is unchanged.
    EXPECT_EQ(s.CardBinding(), &s.bindings[0]);
    EXPECT_EQ(s.association.ssid, "HomeNet");

    // Counted and compared with minimums, so networks can be added to the built-in scenario
    // without touching this test.
    int privacy = 0, adhoc = 0, matching = 0;
    std::set<int> channels;
    for (const auto& n : s.networks) {
        privacy += n.privacy ? 1 : 0;
        adhoc += n.mode == driver::NetworkMode::AdHoc ? 1 : 0;
        matching += n.ssid == s.association.ssid ? 1 : 0;
        // A network given by frequency has channel 0, so all such networks together would add one
        // value to the set.
        channels.insert(n.channel);
    }
    EXPECT_GE(privacy, 1);
    EXPECT_GE(adhoc, 1);
    // The association has to name a network that is in the list.
    EXPECT_GE(matching, 1);
    EXPECT_GE(channels.size(), 3u);
    EXPECT_GT(s.traffic.rxBytesPerSecond, 0u);
}

TEST(ScenarioTest, ReadsEveryFieldOfAFullFile)
{
    const char* text = R"({
      "seed": 7,
      "bindings": [{"name": "WLAN9", "wireless": true}],
      "card": {"mac": "00:0a:1B:2c:3d:4e", "ip": "10.0.0.2", "driver_version": [3, 20],
               "eeprom_bytes": 8, "eeprom": [1, 2], "bbcr": [9], "mcr": [{"address": 8, "value": 5}],
               "device_name": "WLN2:", "survey_ms": 500},
      "networks": [{"ssid": "Caf\u00e9", "bssid": "02-00-00-00-00-01", "channel": 14, "rssi": -70,
                    "privacy": true, "mode": "adhoc", "rates": [2, 4]}],
      "association": {"ssid": "Caf\u00e9", "link_speed_kbps": 2000},
      "traffic": {"tx_bytes_per_s": 1, "rx_bytes_per_s": 2, "tx_frames_per_s": 3, "rx_frames_per_s": 4,
                  "tx_error_rate": 0.5, "rx_error_rate": 0},
      "events": [{"at_ms": 900, "type": "card_removal"},
                 {"at_ms": 100, "type": "rssi_change", "bssid": "02-00-00-00-00-01", "rssi": -40},
                 {"at_ms": 500, "type": "link_state", "code": 8}]
    })";
    const base::Result<driver::Scenario> result = ParseScenario(text, "full.json");
    ASSERT_TRUE(result.ok()) << result.error().Message();
    const driver::Scenario& s = result.value();
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.card.mac, (driver::MacAddress{0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}));
    EXPECT_EQ(s.card.versionMajor, 3);
    EXPECT_EQ(s.card.versionMinor, 20);
    EXPECT_EQ(s.card.eepromBytes, 8u);
    // at() throws on an empty list, which gtest reports as a failure, where an index would read
    // past the end.
    EXPECT_EQ(s.card.mcr.at(0).address, 8u);
    EXPECT_EQ(s.card.deviceName, "WLN2:");
    EXPECT_EQ(s.card.surveyMs, 500u);
    // SSIDs travel as code page 1252 bytes.
    EXPECT_EQ(s.networks.at(0).ssid, "Caf\xE9");
    EXPECT_EQ(s.networks.at(0).mode, driver::NetworkMode::AdHoc);
    EXPECT_EQ(s.networks.at(0).rates, (std::vector<std::uint8_t>{2, 4}));
    EXPECT_EQ(s.association.linkSpeedKbps, 2000u);
    EXPECT_DOUBLE_EQ(s.traffic.txErrorRate, 0.5);
    // Events are kept in time order.
    ASSERT_EQ(s.events.size(), 3u);
    // The file gives the times 900, 100 and 500; sorted, they are the signal change, the link
    // state with code 8 and the card's removal.
    EXPECT_EQ(s.events[0].type, driver::EventType::RssiChange);
    EXPECT_EQ(s.events[1].code, 8);
    EXPECT_EQ(s.events[2].type, driver::EventType::CardRemoval);
}

struct BadCase {
    const char* name;
    // Changes one valid document in place. It should plant a single mistake, since the test
    // expects one particular place in the error.
    std::function<void(Json&)> spoil;
    // A path from the root with list positions counted from 0. For a missing field it is where the
    // field would have stood, as in /bindings/0/name.
    const char* place;
    // The name of the field. For an entry of a plain list it is the list's name, so /card/eeprom/1
    // goes with eeprom.
    const char* field;
};

// Builds a new document on each call, so a case cannot affect the next. It has two bindings and
// two networks because the duplicate cases need a second entry to clash with the first; the event
// is a link_drop because that type takes no code.
Json ValidBase()
{
    return Json::parse(R"({
      "bindings": [{"name": "WRX50401", "wireless": true}, {"name": "ETHER1", "wireless": false}],
      "card": {"mac": "02-50-40-3A-21-5C", "ip": "192.168.1.23", "eeprom_bytes": 256},
      "networks": [{"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6},
                   {"ssid": "Other", "bssid": "00-0A-1B-2C-3D-4F", "channel": 1}],
      "traffic": {"tx_error_rate": 0.1},
      "events": [{"at_ms": 10, "type": "link_drop"}]
    })");
}

class ScenarioErrorTest : public ::testing::TestWithParam<BadCase> {};

// If the base had a mistake of its own, table cases could report that one instead of the one they
// plant. The suite has its own name because a plain TEST cannot share one with the TEST_P fixture.
TEST(ScenarioErrorBaseTest, TheBaseOfTheErrorTableIsValid)
{
    const base::Result<driver::Scenario> result = ParseScenario(ValidBase().dump(), "base.json");
    EXPECT_TRUE(result.ok()) << result.error().Message();
}

TEST_P(ScenarioErrorTest, NamesTheFileThePlaceAndTheField)
{
    Json doc = ValidBase();
    GetParam().spoil(doc);
    const base::Result<driver::Scenario> result = ParseScenario(doc.dump(), "bad.json");
    ASSERT_FALSE(result.ok());
    const base::Error& e = result.error();
    EXPECT_EQ(e.input, "bad.json");
    EXPECT_EQ(e.place, GetParam().place);
    const std::string field = "field '" + std::string(GetParam().field) + "' ";
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(e.problem.rfind(field, 0), 0u) << e.problem;
    // Some explanation has to follow the field's name.
    EXPECT_GT(e.problem.size(), field.size());
    // Pins the whole message, so a change to its separators or order shows up here.
    EXPECT_EQ(e.Message(), "bad.json: " + e.place + ": " + e.problem);
}

// Some cases show the order or reach of a check. The 257 empty networks are reported at /networks,
// so the count is checked before the entries. Binding names and BSSIDs that differ only in case
// count as the same, and the second one is blamed. Of the three characters in
// SsidOutsideTheCodePage the first two exist in code page 1252, and the last does not. Six names
// of 10 characters, a null after each and the closing null are 67 characters, 134 bytes at two
// bytes each.
INSTANTIATE_TEST_SUITE_P(Table, ScenarioErrorTest, ::testing::Values(
    BadCase{"NoBindings", [](Json& j) { j.erase("bindings"); }, "/bindings", "bindings"},
    BadCase{"EmptyBindings", [](Json& j) { j["bindings"] = Json::array(); }, "/bindings", "bindings"},
    BadCase{"BindingsNotAList", [](Json& j) { j["bindings"] = 3; }, "/bindings", "bindings"},
    BadCase{"BindingWithoutName", [](Json& j) { j["bindings"][0].erase("name"); }, "/bindings/0/name", "name"},
    BadCase{"BindingNameWithBlank", [](Json& j) { j["bindings"][1]["name"] = "ETH 1"; }, "/bindings/1/name", "name"},
    BadCase{"BindingNamedTwice", [](Json& j) { j["bindings"][1]["name"] = "wrx50401"; }, "/bindings/1/name", "name"},
    BadCase{"WirelessNotBoolean", [](Json& j) { j["bindings"][0]["wireless"] = 1; }, "/bindings/0/wireless", "wireless"},
    BadCase{"UnknownTopField", [](Json& j) { j["colour"] = "red"; }, "/colour", "colour"},
    BadCase{"UnknownCardField", [](Json& j) { j["card"]["speed"] = 1; }, "/card/speed", "speed"},
    BadCase{"BadMac", [](Json& j) { j["card"]["mac"] = "02-50-40-3A-21"; }, "/card/mac", "mac"},
    BadCase{"MacNotText", [](Json& j) { j["card"]["mac"] = 12; }, "/card/mac", "mac"},
    BadCase{"BadIp", [](Json& j) { j["card"]["ip"] = "300.1.1.1"; }, "/card/ip", "ip"},
    BadCase{"VersionOfThree", [](Json& j) { j["card"]["driver_version"] = {1, 2, 3}; }, "/card/driver_version", "driver_version"},
    BadCase{"VersionTooBig", [](Json& j) { j["card"]["driver_version"] = {1, 70000}; }, "/card/driver_version/1", "driver_version"},
    BadCase{"EepromOdd", [](Json& j) { j["card"]["eeprom_bytes"] = 255; }, "/card/eeprom_bytes", "eeprom_bytes"},
    BadCase{"EepromTooBig", [](Json& j) { j["card"]["eeprom_bytes"] = 514; }, "/card/eeprom_bytes", "eeprom_bytes"},
    BadCase{"EepromWordsBeyondSize", [](Json& j) { j["card"]["eeprom_bytes"] = 4; j["card"]["eeprom"] = {1, 2, 3}; }, "/card/eeprom", "eeprom"},
    BadCase{"EepromWordTooBig", [](Json& j) { j["card"]["eeprom"] = {1, 65536}; }, "/card/eeprom/1", "eeprom"},
    BadCase{"BasebandByteNegative", [](Json& j) { j["card"]["bbcr"] = {-1}; }, "/card/bbcr/0", "bbcr"},
    BadCase{"MacRegisterPastTheEnd", [](Json& j) { j["card"]["mcr"] = {{{"address", 0x500}, {"value", 1}}}; }, "/card/mcr/0/address", "address"},
    BadCase{"MacRegisterUnaligned", [](Json& j) { j["card"]["mcr"] = {{{"address", 0x2F5}, {"value", 1}}}; }, "/card/mcr/0/address", "address"},
    BadCase{"SurveyTooLong", [](Json& j) { j["card"]["survey_ms"] = 60001; }, "/card/survey_ms", "survey_ms"},
    BadCase{"SsidOf33Bytes", [](Json& j) { j["networks"][0]["ssid"] = std::string(33, 'x'); }, "/networks/0/ssid", "ssid"},
    BadCase{"SsidOutsideTheCodePage", [](Json& j) { j["networks"][0]["ssid"] = "\xE2\x82\xAC\xE2\x84\xA2\xC4\x80"; }, "/networks/0/ssid", "ssid"},
    BadCase{"BindingNameOf63Characters", [](Json& j) { j["bindings"] = {{{"name", std::string(63, 'W')}, {"wireless", true}}}; }, "/bindings", "bindings"},
    BadCase{"BindingListPast128Bytes", [](Json& j) { j["bindings"] = Json::array(); for (int i = 0; i < 6; ++i) j["bindings"].push_back({{"name", "WIRELESS0" + std::to_string(i)}, {"wireless", true}}); }, "/bindings", "bindings"},
    BadCase{"ChannelFifteen", [](Json& j) { j["networks"][1]["channel"] = 15; }, "/networks/1/channel", "channel"},
    BadCase{"ChannelZero", [](Json& j) { j["networks"][0]["channel"] = 0; }, "/networks/0/channel", "channel"},
    BadCase{"ChannelAsText", [](Json& j) { j["networks"][0]["channel"] = "6"; }, "/networks/0/channel", "channel"},
    BadCase{"ChannelMissing", [](Json& j) { j["networks"][0].erase("channel"); }, "/networks/0/channel", "channel"},
    BadCase{"ChannelAndFrequency", [](Json& j) { j["networks"][0]["frequency_khz"] = 5180000; }, "/networks/0/channel", "channel"},
    BadCase{"FrequencyPast32Bits", [](Json& j) { j["networks"][0].erase("channel"); j["networks"][0]["frequency_khz"] = 4294967296LL; }, "/networks/0/frequency_khz", "frequency_khz"},
    BadCase{"FrequencyNegative", [](Json& j) { j["networks"][0].erase("channel"); j["networks"][0]["frequency_khz"] = -1; }, "/networks/0/frequency_khz", "frequency_khz"},
    BadCase{"RssiPositive", [](Json& j) { j["networks"][0]["rssi"] = 5; }, "/networks/0/rssi", "rssi"},
    BadCase{"UnknownMode", [](Json& j) { j["networks"][0]["mode"] = "mesh"; }, "/networks/0/mode", "mode"},
    BadCase{"NineRates", [](Json& j) { j["networks"][0]["rates"] = {2, 4, 11, 22, 2, 4, 11, 22, 2}; }, "/networks/0/rates", "rates"},
    BadCase{"BasicBitAlone", [](Json& j) { j["networks"][0]["rates"] = {0x80}; }, "/networks/0/rates/0", "rates"},
    BadCase{"BssidTwice", [](Json& j) { j["networks"][1]["bssid"] = "00-0a-1b-2c-3d-4e"; }, "/networks/1/bssid", "bssid"},
    BadCase{"TooManyNetworks", [](Json& j) { j["networks"] = Json::array(); for (int i = 0; i < 257; ++i) j["networks"].push_back(Json::object()); }, "/networks", "networks"},
    BadCase{"ErrorRateAboveOne", [](Json& j) { j["traffic"]["tx_error_rate"] = 1.5; }, "/traffic/tx_error_rate", "tx_error_rate"},
    BadCase{"SpeedAsText", [](Json& j) { j["association"] = {{"link_speed_kbps", "11"}}; }, "/association/link_speed_kbps", "link_speed_kbps"},
    BadCase{"EventWithoutTime", [](Json& j) { j["events"][0].erase("at_ms"); }, "/events/0/at_ms", "at_ms"},
    BadCase{"EventOfUnknownType", [](Json& j) { j["events"][0]["type"] = "meteor"; }, "/events/0/type", "type"},
    BadCase{"CodeOnALinkDrop", [](Json& j) { j["events"][0]["code"] = 8; }, "/events/0/code", "code"},
    BadCase{"LinkStateWithoutCode", [](Json& j) { j["events"][0]["type"] = "link_state"; }, "/events/0/code", "code"},
    BadCase{"RssiChangeOfAnUnknownNetwork", [](Json& j) { j["events"][0] = {{"at_ms", 1}, {"type", "rssi_change"}, {"rssi", -50}, {"bssid", "00-00-00-00-00-01"}}; }, "/events/0/bssid", "bssid"},
    BadCase{"NegativeTime", [](Json& j) { j["events"][0]["at_ms"] = -1; }, "/events/0/at_ms", "at_ms"}),
    [](const auto& p) { return std::string(p.param.name); });

// 62 characters, their null and the list's closing null fill the 128 bytes the utility reads.
TEST(ScenarioTest, ABindingListOfExactly128BytesIsAccepted)
{
    Json doc = ValidBase();
    // At two bytes a character, 62 + 1 + 1 = 64 characters make 128 bytes. One more letter gives
    // 130, which the error table has refused. The nested braces build a list holding one object.
    doc["bindings"] = {{{"name", std::string(62, 'W')}, {"wireless", true}}};
    const base::Result<driver::Scenario> result = ParseScenario(doc.dump(), "long-name.json");
    EXPECT_TRUE(result.ok()) << result.error().Message();
}

TEST(ScenarioTest, ANetworkMayGiveItsFrequencyInsteadOfAChannel)
{
    Json doc = ValidBase();
    // The channel has to go first: a network with both is refused, with the error on the channel.
    doc["networks"][1].erase("channel");
    doc["networks"][1]["frequency_khz"] = 5180000;
    const base::Result<driver::Scenario> result = ParseScenario(doc.dump(), "frequency.json");
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result.value().networks.at(1).frequencyKhz, 5180000u);
    // Channel 0 stands for none. A file cannot ask for it, since a channel of 0 is refused, so it
    // does not clash with a real one.
    EXPECT_EQ(result.value().networks.at(1).channel, 0);
    // A network given by channel keeps its frequency empty; the parser does not fill it in from
    // the channel.
    EXPECT_EQ(result.value().networks.at(0).frequencyKhz, std::nullopt);
}

TEST(ScenarioTest, ASyntaxErrorNamesTheDocumentAndTheByte)
{
    // The text ends inside an open list, so parsing stops before there are any fields to check.
    const base::Result<driver::Scenario> result = ParseScenario("{\"bindings\": [", "broken.json");
    ASSERT_FALSE(result.ok());
    // No field can be blamed for broken syntax, so the place is the root and '(document)' stands
    // where a field's name would be. The message keeps the shape of the other errors.
    EXPECT_EQ(result.error().place, "/");
    EXPECT_EQ(result.error().problem.rfind("field '(document)' ", 0), 0u);
    EXPECT_NE(result.error().Message().find("broken.json"), std::string::npos);
    EXPECT_NE(result.error().problem.find("byte"), std::string::npos);
}

// gtest makes a new fixture object for each test, so each has a temporary folder object of its
// own.
class ScenarioFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = temp.File(name);
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the loader finds the whole text when the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Must stay above folder: members are initialised in the order they are declared, and folder
    // is taken from this one.
    test::TempFolder temp;
    const std::string folder = temp.Path().string();
};

TEST_F(ScenarioFileTest, AFileWithAMistakeIsNamedByItsPath)
{
    Json doc = ValidBase();
    // Past 14, the highest channel accepted.
    doc["networks"][0]["channel"] = 20;
    const std::string path = Write("bad.json", doc.dump());
    const base::Result<driver::Scenario> result = driver::LoadScenarioFile(path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().input, path);
    // The message opens with the full path as it was passed in, then the place and the field, just
    // as for text parsed from memory.
    EXPECT_EQ(result.error().Message().rfind(path + ": /networks/0/channel: field 'channel'", 0), 0u);
}

TEST_F(ScenarioFileTest, AMissingFileIsReported)
{
    // Nothing has been written to the folder, so the file cannot be opened. The failure comes back
    // as a result with the path as its input, and not as an exception.
    const base::Result<driver::Scenario> result = driver::LoadScenarioFile(folder + "/none.json");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().input, folder + "/none.json");
}

TEST_F(ScenarioFileTest, AGoodFileLoads)
{
    // Write finishes before the loader is called, because its returned path is the loader's
    // argument.
    const base::Result<driver::Scenario> result = driver::LoadScenarioFile(Write("good.json", ValidBase().dump()));
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result.value().networks.size(), 2u);
}

} // namespace
