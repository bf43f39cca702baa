// wlanctl's commands on the simulated card, in every format, with their exit codes.
#include "WlanctlFixture.h"

#include "adapter/CCardAdapter.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "programs/wlanctl/Command.h"
#include "programs/wlanctl/Writers.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> Keys(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// A driver parameter as the pages read it back from the store.
std::optional<std::u16string> StoredText(const char16_t* name)
{
    CCardAdapter reader(static_cast<CNdisChannel*>(nullptr));
    CString value;
    if (!reader.ReadParameter(CString(name), &value, FALSE))
        return std::nullopt;
    return value.str();
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST_F(WlanctlTest, StatusJsonHasTheStableFieldsWithNumbersAsNumbers)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"--json", "status"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto status = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(Keys(status),
              (std::vector<std::string>{"adapter", "state", "connected", "ssid", "bssid", "type", "channel", "rate",
                                        "rate_mbps", "signal_percent", "signal_dbm", "quality", "mac"}));
    EXPECT_EQ(status["adapter"], "WRX50401");
    EXPECT_EQ(status["state"], "connected");
    EXPECT_EQ(status["connected"], true);
    EXPECT_EQ(status["ssid"], "Home:Net\\1");
    EXPECT_EQ(status["channel"], 6);
    EXPECT_EQ(status["rate"], "5.5 Mbps");
    EXPECT_EQ(status["rate_mbps"], 5.5);
    EXPECT_TRUE(status["signal_dbm"].is_number_integer());
    EXPECT_EQ(status["signal_percent"], (status["signal_dbm"].get<int>() + 80) * 100 / 40);
    EXPECT_EQ(status["mac"], "02-50-40-3A-21-5C");
}

TEST_F(WlanctlTest, TerseStatusEscapesColonsAndBackslashesAsNmcliDoes)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"-t", "status"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto lines = LinesOf(result.out);
    EXPECT_THAT(lines, ::testing::Contains("ssid:Home\\:Net\\\\1"));
    EXPECT_THAT(lines, ::testing::Contains("rate:5.5 Mbps"));
    EXPECT_THAT(lines, ::testing::Contains("connected:yes"));
}

TEST_F(WlanctlTest, TableStatusAlignsTitlesAndValues)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"status"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Adapter:       WRX50401");
    EXPECT_EQ(lines[3], "SSID:          Home:Net\\1");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_not_of(' ', line.find(':') + 1), 15u) << line;
}

TEST_F(WlanctlTest, ScanWaitsAsLongAsTheSurveyPageThenListsTheNetworks)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"--json", "scan"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(waits, (std::vector<std::uint64_t>{3000}));
    const auto networks = nlohmann::ordered_json::parse(result.out)["networks"];
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(Keys(networks[0]),
              (std::vector<std::string>{"ssid", "bssid", "mode", "wep", "security", "channel", "signal_percent",
                                        "signal_dbm", "rates"}));
    // The simulated card tells no more than its privacy bit.
    EXPECT_EQ(networks[0]["wep"], false);
    EXPECT_EQ(networks[0]["security"], "open");
    EXPECT_EQ(networks[1]["ssid"], "Say \"hi\"");
    EXPECT_EQ(networks[1]["bssid"], "00-14-6c-11-22-33");
    EXPECT_EQ(networks[1]["mode"], "Ad hoc");
    EXPECT_EQ(networks[1]["wep"], true);
    EXPECT_EQ(networks[1]["security"], "WEP");
    EXPECT_EQ(networks[1]["channel"], 14);
    EXPECT_EQ(networks[1]["signal_percent"], 1);
    EXPECT_EQ(networks[1]["rates"], "1M*, 2M*");
}

TEST_F(WlanctlTest, CachedScanReadsTheLastSurveyWithoutWaiting)
{
    StartCard(kAwkwardScenario);
    ASSERT_EQ(Run({"scan"}).code, 0);
    waits.clear();
    const CommandResult result = Run({"--csv", "scan", "--cached"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(waits.empty());
    const auto lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ssid,bssid,mode,wep,security,channel,signal_percent,signal_dbm,rates\r");
    // The signal drifts around the scenario's -100 dBm; at 1 % either way.
    EXPECT_THAT(lines[2],
                ::testing::MatchesRegex(
                    "\"Say \"\"hi\"\"\",00-14-6c-11-22-33,Ad hoc,yes,WEP,14,1,-[0-9]+,\"1M\\*, 2M\\*\"\r"));
}

TEST_F(WlanctlTest, TerseScanGivesTheSimulatedCardsSecurityFromItsPrivacyBit)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"-t", "scan"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("Home\\:Net\\\\1:00-0a-1b-2c-3d-4e:AP:no:open:6:"));
    EXPECT_THAT(lines[1], ::testing::StartsWith("Say \"hi\":00-14-6c-11-22-33:Ad hoc:yes:WEP:14:"));
}

TEST_F(WlanctlTest, AnEmptySurveyStillHasItsHeader)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"scan", "--cached"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(LinesOf(result.out).size(), 1u);
    EXPECT_THAT(result.out, HasSubstr("SSID"));
}

TEST_F(WlanctlTest, StatsWatchPrintsALineAnIntervalWithTheThroughputOfThatInterval)
{
    StartCard(kAwkwardScenario);
    const CommandResult result = Run({"-t", "stats", "--watch", "2", "--count", "3"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(waits, (std::vector<std::uint64_t>{2000, 2000, 2000}));
    const auto lines = LinesOf(result.out);
    ASSERT_EQ(lines.size(), 3u);
    // 12000 bytes a second sent and 48000 received: 96 and 384 kbit/s.
    for (const std::string& line : lines)
        EXPECT_THAT(line, ::testing::MatchesRegex("[0-9]+:0:96\\.00:[0-9]+:0:[0-9]+:384\\.00:[0-9]+:[0-9]+"));
}

TEST_F(WlanctlTest, StatsPrintsTheCountersAtOnceAndTheThroughputOnlyOverAnInterval)
{
    StartCard(kAwkwardScenario);
    const CommandResult now = Run({"--json", "stats"});
    ASSERT_EQ(now.code, 0) << now.err;
    EXPECT_TRUE(waits.empty());
    const auto counters = nlohmann::ordered_json::parse(now.out);
    EXPECT_EQ(Keys(counters),
              (std::vector<std::string>{"tx_success", "tx_error", "tx_kbps", "rx_success", "rx_crc_error",
                                        "rx_crc_success", "rx_kbps", "bytes_sent", "bytes_received"}));
    EXPECT_TRUE(counters["tx_kbps"].is_null());
    EXPECT_TRUE(counters["rx_kbps"].is_null());
    EXPECT_TRUE(counters["bytes_received"].is_number_integer());

    const CommandResult measured = Run({"--json", "stats", "--interval", "3"});
    ASSERT_EQ(measured.code, 0) << measured.err;
    EXPECT_EQ(waits, (std::vector<std::uint64_t>{3000}));
    const auto stats = nlohmann::ordered_json::parse(measured.out);
    EXPECT_EQ(stats["tx_kbps"], 96.0);
    EXPECT_EQ(stats["rx_kbps"], 384.0);
    EXPECT_GT(stats["bytes_received"].get<std::int64_t>(), counters["bytes_received"].get<std::int64_t>());
}

TEST_F(WlanctlTest, RadioAndPowerStoreWhatTheRadioPageStores)
{
    StartCard();
    struct Case {
        std::vector<std::string> args;
        const char16_t* name;
        std::u16string stored;
    };
    const std::vector<Case> cases = {
        {{"radio", "off"}, u"RadioOn", u"0"},    {{"radio", "on"}, u"RadioOn", u"1"},
        {{"power", "off"}, u"PowerMode", u"0"},  {{"power", "max"}, u"PowerMode", u"1"},
        {{"power", "fast"}, u"PowerMode", u"2"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.args).code, 0) << c.args[1];
        EXPECT_EQ(StoredText(c.name), c.stored) << c.args[1];
    }
    EXPECT_EQ(Run({"-t", "power"}).out, "power:fast\n");
    EXPECT_EQ(Run({"-t", "radio"}).out, "radio:on\n");
}

TEST_F(WlanctlTest, RadioOffSwitchesTheCardsRadio)
{
    StartCard();
    const auto connected = [this] { return nlohmann::ordered_json::parse(Run({"--json", "status"}).out)["connected"]; };
    ASSERT_EQ(connected(), true);
    ASSERT_EQ(Run({"radio", "off"}).code, 0);
    EXPECT_EQ(connected(), false);
}

TEST_F(WlanctlTest, VersionShowsTheUtilityAndTheStoredDriverVersion)
{
    StartCard();
    const CommandResult result = Run({"--json", "version"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "{\"utility\":\"1.05.00.2005\",\"driver\":\"1.02.03.0045\"}\n");
}

TEST_F(WlanctlTest, RegistersReadAsTheEngineeringPagesParseThem)
{
    StartCard();
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"-t", "bbcr", "2"}, "2:60:3c\n"},
        {{"-t", "bbcr", "258"}, "2:60:3c\n"}, // the card sees the low 8 bits of the index
        {{"-t", "mcr", "2f4"}, "756:1073741824:40000000\n"},
        {{"-t", "mcr", "0x2F4"}, "756:1073741824:40000000\n"},
        {{"-t", "mcr", "zz"}, "0:1347698689:50544001\n"}, // no hex digits reads address 0
    };
    for (const Case& c : cases) {
        const CommandResult result = Run(c.args);
        EXPECT_EQ(result.code, 0) << c.args[2] << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[2];
    }
    EXPECT_EQ(LinesOf(Run({"-t", "bbcr"}).out).size(), 128u);
    EXPECT_EQ(LinesOf(Run({"-t", "mcr"}).out).size(), 320u);
}

TEST_F(WlanctlTest, EepromDumpAndLoadUseThePagesLimits)
{
    StartCard();
    const CommandResult dump = Run({"-t", "eeprom", "dump"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto words = LinesOf(dump.out);
    ASSERT_EQ(words.size(), 128u);
    EXPECT_EQ(words[19], "19:28:001c");

    const std::string file = ::testing::TempDir() + "/wlanctl-words.txt";
    std::ofstream(file) << "1234,ABCD\n12\n";
    const CommandResult load = Run({"eeprom", "load", file});
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_THAT(load.err, HasSubstr("Size error, all of the item should be word-size"));
    EXPECT_EQ(LinesOf(Run({"-t", "eeprom", "dump"}).out)[1], "1:43981:abcd");

    const CommandResult missing = Run({"eeprom", "load", ::testing::TempDir() + "/no-such-file.txt"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("could not be opened"));
}

TEST_F(WlanctlTest, ExitCodesTellUsageNoAdapterAndCardFailureApart)
{
    StartCard(kAwkwardScenario);
    card->FailOid(ndis::OID_GEN_MEDIA_CONNECT_STATUS, ndis::NDIS_STATUS_FAILURE);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"status"}, 1, "cannot read the connect status"},
        {{"-i", "WLAN:2", "status"}, 0, ""},
        {{"-i", "nope", "status"}, 3, "no wireless adapter named \"nope\""},
        {{"--csv", "status"}, 2, "--csv is for scan and stats"},
        {{"radio", "sideways"}, 2, "sideways"},
        {{"bbcr", "abc"}, 2, "\"abc\" is not a whole decimal number"},
        {{"stats", "--watch", "0"}, 2, "--watch"},
        {{"frobnicate"}, 2, "frobnicate"},
        {{}, 2, "subcommand"},
        {{"eeprom", "load"}, 2, "eeprom takes"},
        {{"--daemon", "/tmp/none.sock", "--scenario", "s.json", "status"}, 2, "--scenario"},
        {{"stats", "--count", "2"}, 2, "--count goes with --watch"},
        {{"stats", "--interval", "0"}, 2, "--interval"},
        {{"stats", "--watch", "1", "--interval", "2"}, 2, "--interval is for one reading"},
    };
    for (const Case& c : cases) {
        const CommandResult result = Run(c.args);
        const std::string name = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(result.code, c.code) << name << ": " << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.error)) << name;
        EXPECT_EQ(result.err.find('\n'), std::string::npos) << name;
    }
    EXPECT_EQ(card->FaultsFired(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1);
}

TEST_F(WlanctlTest, ListShowsTheWirelessBindingsOnly)
{
    StartCard();
    const CommandResult result = Run({"--json", "list"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "{\"adapters\":[{\"name\":\"WRX50401\"}]}\n");
}

TEST_F(WlanctlTest, HelpAndVersionEndTheRunSuccessfully)
{
    const CommandResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* command : {"list", "status", "scan", "stats", "radio", "power", "version", "bbcr", "mcr", "eeprom",
                                "metrics", "--json", "--csv", "--terse", "--daemon", "-i"})
        EXPECT_THAT(help.out, HasSubstr(command));
    const CommandResult version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "wlanctl 1.05.00.2005\n");
}

// A command's options are built only once the parse reaches its name; its help still lists every one of
// them, and no option of another command, while the program's help names the commands alone.
TEST(WlanctlCommandsTest, EachCommandsHelpListsItsOwnOptionsOnly)
{
    std::vector<std::string> dashed; // every command's options that start with a dash
    for (const wlanctl::Command* command : wlanctl::AllCommands())
        for (const wlanctl::CommandOption& option : command->options)
            if (option.name[0] == '-')
                dashed.emplace_back(option.name);
    const auto helpOf = [](std::vector<std::string> args) {
        const wlanctl::ParsedCommandLine parsed = wlanctl::ParseCommandLine(args);
        EXPECT_EQ(parsed.exitCode, 0) << parsed.error;
        EXPECT_FALSE(parsed.invocation);
        return parsed.out;
    };
    const std::string program = helpOf({"--help"});
    for (const std::string& option : dashed)
        EXPECT_THAT(program, Not(HasSubstr(option))) << "the program's help";
    for (const wlanctl::Command* command : wlanctl::AllCommands()) {
        for (const char* ask : {"--help", "-h"}) {
            const std::string help = helpOf({command->name, ask});
            EXPECT_THAT(help, HasSubstr("-h,--help")) << command->name;
            std::vector<std::string> own;
            for (const wlanctl::CommandOption& option : command->options) {
                EXPECT_THAT(help, HasSubstr(option.name)) << command->name;
                own.emplace_back(option.name);
            }
            for (const std::string& option : dashed) {
                if (std::find(own.begin(), own.end(), option) == own.end()) {
                    EXPECT_THAT(help, Not(HasSubstr(option))) << command->name;
                }
            }
        }
    }
}

// The bash completion keeps its own list of the commands: it must name the ones declared, no more.
TEST(WlanctlCommandsTest, TheCompletionOffersEveryDeclaredCommand)
{
    std::ifstream completion(std::string(WLAN_SOURCE_DIR) + "/packaging/completions/wlanctl");
    std::string line;
    std::string words;
    while (std::getline(completion, line))
        if (line.find("compgen -W 'list ") != std::string::npos)
            words = line.substr(line.find('\'') + 1, line.rfind('\'') - line.find('\'') - 1);
    std::vector<std::string> declared;
    for (const wlanctl::Command* command : wlanctl::AllCommands())
        declared.emplace_back(command->name);
    std::istringstream offered(words);
    EXPECT_EQ(std::vector<std::string>(std::istream_iterator<std::string>(offered), {}), declared) << words;
}

TEST(WlanctlTableTest, ColumnsAlignByCharactersNotBytes)
{
    wlanctl::Report report;
    report.list = true;
    report.listName = "networks";
    for (const char* ssid : {"Caf\xC3\xA9", "plain"})
        report.records.push_back({{"ssid", "SSID", std::string(ssid)}, {"channel", "CH", std::int64_t{6}}});
    std::ostringstream out;
    wlanctl::WriteReport(wlanctl::Format::Table, report, out);
    EXPECT_EQ(out.str(),
              "SSID   CH\n"
              "Caf\xC3\xA9    6\n"
              "plain   6\n");
}

} // namespace
} // namespace test
