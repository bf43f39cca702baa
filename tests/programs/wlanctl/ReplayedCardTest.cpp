// wlanctl's commands in this process on the kernel's card answered from the example recordings: the
// values the recorded kernel gives, in the writers' shapes.
#include "WlanctlFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using nlohmann::ordered_json;

const std::string kAssociated = std::string(WLAN_RECORDINGS_DIR) + "/associated-laptop.jsonl";
const std::string kIdle = std::string(WLAN_RECORDINGS_DIR) + "/idle-interface.jsonl";

// Any rate is named; the link quality is the kernel's reading of the signal (-51 dBm).
TEST_F(WlanctlTest, StatusOfTheRecordedLink)
{
    StartReplay(kAssociated);
    const CommandResult result = Run({"--json", "status"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(ordered_json::parse(result.out), ordered_json::parse(R"({"adapter":"wlan0","state":"connected",
        "connected":true,"ssid":"Café","bssid":"00-11-22-33-44-55","type":"Infrastructure Station","channel":6,
        "rate":"54 Mbps","rate_mbps":54.0,"signal_percent":72,"signal_dbm":-51,"quality":84,"mac":"00-21-6A-11-22-33"})"));
    EXPECT_THAT(notices, ::testing::IsEmpty());
}

TEST_F(WlanctlTest, ScanListsTheRecordedNetworks)
{
    StartReplay(kAssociated);
    const CommandResult result = Run({"--json", "scan"});
    ASSERT_EQ(result.code, 0) << result.err;
    const ordered_json survey = ordered_json::parse(result.out);
    std::vector<std::string> rows;
    for (const ordered_json& network : survey["networks"])
        rows.push_back(network.dump());
    EXPECT_THAT(
        rows,
        ElementsAre(
            R"({"ssid":"Café","bssid":"00-11-22-33-44-55","mode":"AP","wep":true,"security":"WPA2","channel":6,"signal_percent":70,"signal_dbm":-52,"rates":"1M*, 2M*, 5.5M*, 11M*, 6M, 9M, 12M, 18M"})",
            R"({"ssid":"","bssid":"00-11-22-33-44-66","mode":"AP","wep":true,"security":"WEP","channel":11,"signal_percent":22,"signal_dbm":-71,"rates":"1M*, 2M*, 5.5M*, 11M*, 6M, 9M, 12M, 18M"})",
            R"({"ssid":"adhoc-lab","bssid":"02-1a-2b-3c-4d-5e","mode":"Ad hoc","wep":false,"security":"open","channel":1,"signal_percent":37,"signal_dbm":-65,"rates":"1M*, 2M*, 5.5M, 11M"})",
            R"({"ssid":"Office-5G","bssid":"00-11-22-33-44-77","mode":"AP","wep":true,"security":"WPA2 WPA3","channel":null,"signal_percent":40,"signal_dbm":-64,"rates":"6M*, 9M, 12M*, 18M, 24M*, 36M, 48M, 54M"})",
            R"({"ssid":"norates","bssid":"00-0f-66-01-02-03","mode":"AP","wep":false,"security":"open","channel":6,"signal_percent":1,"signal_dbm":-88,"rates":""})"));
}

// The security of each recorded network as the kernel's card reads it from the elements: Café's RSN with a
// shared key, the hidden network's privacy bit alone, two networks without privacy, and the office's RSN
// with a shared key and SAE. Each line up to its security field.
struct SecurityFormatCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> starts; // the header, where the format has one, then one per network
};

class RecordedSecurityTest : public WlanctlTest, public ::testing::WithParamInterface<SecurityFormatCase> {};

TEST_P(RecordedSecurityTest, EachNetworkHasTheSecurityOfItsElements)
{
    StartReplay(kAssociated);
    const CommandResult result = Run(GetParam().args);
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), GetParam().starts.size()) << result.out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_THAT(lines[i], StartsWith(GetParam().starts[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RecordedSecurityTest,
    ::testing::Values(SecurityFormatCase{"Table",
                                         {"scan", "--cached"},
                                         {"SSID       BSSID              Mode    WEP  Security   CH",
                                          "Café       00-11-22-33-44-55  AP      yes  WPA2        6",
                                          "           00-11-22-33-44-66  AP      yes  WEP        11",
                                          "adhoc-lab  02-1a-2b-3c-4d-5e  Ad hoc  no   open        1",
                                          "Office-5G  00-11-22-33-44-77  AP      yes  WPA2 WPA3    ",
                                          "norates    00-0f-66-01-02-03  AP      no   open        6"}},
                      SecurityFormatCase{"Csv",
                                         {"--csv", "scan", "--cached"},
                                         {"ssid,bssid,mode,wep,security,channel,",
                                          "Café,00-11-22-33-44-55,AP,yes,WPA2,6,", ",00-11-22-33-44-66,AP,yes,WEP,11,",
                                          "adhoc-lab,02-1a-2b-3c-4d-5e,Ad hoc,no,open,1,",
                                          "Office-5G,00-11-22-33-44-77,AP,yes,WPA2 WPA3,,",
                                          "norates,00-0f-66-01-02-03,AP,no,open,6,"}},
                      SecurityFormatCase{"Terse",
                                         {"-t", "scan", "--cached"},
                                         {"Café:00-11-22-33-44-55:AP:yes:WPA2:6:", ":00-11-22-33-44-66:AP:yes:WEP:11:",
                                          "adhoc-lab:02-1a-2b-3c-4d-5e:Ad hoc:no:open:1:",
                                          "Office-5G:00-11-22-33-44-77:AP:yes:WPA2 WPA3::",
                                          "norates:00-0f-66-01-02-03:AP:no:open:6:"}}),
    [](const ::testing::TestParamInfo<SecurityFormatCase>& c) { return c.param.name; });

TEST_F(WlanctlTest, StatsAreTheRecordedInterfaceCounters)
{
    StartReplay(kAssociated);
    const CommandResult result = Run({"--json", "stats"});
    ASSERT_EQ(result.code, 0) << result.err;
    const ordered_json stats = ordered_json::parse(result.out);
    EXPECT_EQ(stats["tx_success"], 80021);
    EXPECT_EQ(stats["rx_success"], 120034);
    EXPECT_EQ(stats["rx_crc_error"], 12);
    EXPECT_EQ(stats["bytes_sent"], 9800000);
    EXPECT_EQ(stats["bytes_received"], 153600000);
}

TEST_F(WlanctlTest, AScanRefusedForLackOfRightsFailsAndIsToldOnce)
{
    StartReplay(kIdle);
    for (int i = 0; i < 2; ++i) {
        const CommandResult result = Run({"scan"});
        EXPECT_NE(result.code, 0);
        EXPECT_THAT(result.err, HasSubstr("the card did not start a survey"));
        EXPECT_EQ(result.out, "");
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("CAP_NET_ADMIN"));
    EXPECT_EQ(ordered_json::parse(Run({"--json", "status"}).out)["connected"], false);
}

// Recordings made on a real kernel (the real-kernel bench: Debian's kernel, mac80211_hwsim radios, hostapd
// access points), each with the command that made it (NAME.args, one argument a line) and what wlanctl
// printed there (NAME.out): replayed here, the command prints the same.
TEST_F(WlanctlTest, RecordingsOfTheRealKernelReplayAsTheyRan)
{
    const std::filesystem::path folder = std::filesystem::path(WLAN_RECORDINGS_DIR) / "real";
    std::vector<std::filesystem::path> recordings;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jsonl")
            recordings.push_back(entry.path());
    ASSERT_GE(recordings.size(), 4u);
    for (const std::filesystem::path& recording : recordings) {
        SCOPED_TRACE(recording.filename().string());
        std::vector<std::string> args;
        std::ifstream argsFile(std::filesystem::path(recording).replace_extension(".args"));
        for (std::string line; std::getline(argsFile, line);)
            args.push_back(line);
        ASSERT_FALSE(args.empty());
        std::ifstream outFile(std::filesystem::path(recording).replace_extension(".out"));
        const std::string printed((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
        StartReplay(recording.string());
        const CommandResult result = Run(args);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(ordered_json::parse(result.out), ordered_json::parse(printed));
        EXPECT_THAT(notices, ::testing::IsEmpty());
        TearDown();
    }
}

} // namespace
} // namespace test
