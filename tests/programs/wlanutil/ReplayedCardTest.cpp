// The utility on the kernel's card answered from the recordings of driver/linux/recordings: the Status
// page and the Site Survey page as the recorded kernel describes the link and the networks around it.
#include "adapter/CWlanAdapter.h"
#include "driver/linux/RecordingLines.h"
#include "platform/win/Registry.h"
#include "resources/RadioTemplate142Ids.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "resources/StatusTemplate130Ids.h"
#include "resources/UtilityTemplate102Ids.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/TempStore.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace resources::utility_template102;
using namespace resources::status_template130;
using namespace resources::site_survey_template135;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::vector<std::string>>;

const std::string kAssociated = std::string(WLAN_RECORDINGS_DIR) + "/associated-laptop.jsonl";
const std::string kIdle = std::string(WLAN_RECORDINGS_DIR) + "/idle-interface.jsonl";
constexpr char kRightsMessage[] = "The kernel refused to start a scan on wlan0: it needs the CAP_NET_ADMIN capability.";

class ReplayedCardTest : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& recording, const std::string& script)
    {
        return runner.Run({}, script, {"--card", "replay:" + recording});
    }

    WlanutilRunner runner{WLANUTIL_PROGRAM};
};

Rows RowsOf(const nlohmann::json& dump)
{
    return MainControlOf(dump, IDC_NETWORKS).value("rows", Rows{});
}

struct HostInterface {
    std::string name;
    std::string address;
};

// A network interface of this machine with an IPv4 address and a name of 4 to 7 bytes, which takes the
// same 12 bytes in a netlink attribute as "wlan0" does.
std::optional<HostInterface> HostInterfaceLikeWlan0()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<HostInterface> found;
    for (const ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const std::string name = it->ifa_name;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (name.size() >= 4 && name.size() <= 7 && ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            found = HostInterface{name, text};
    }
    ::freeifaddrs(list);
    return found;
}

// The recording with its interface "wlan0" renamed: the name attribute (length 10, padded to 12 bytes)
// keeps its room, so only its length and bytes change.
std::string Renamed(const std::string& recording, const std::string& name)
{
    // Length (header, name and its zero), NL80211_ATTR_IFNAME, the name, zeros up to the 12 bytes.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(4 + name.size() + 1), 0, 4, 0};
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.resize(12, 0);
    const std::string attribute = driver::kernel::recording::Hex(bytes);
    const std::string wlan0 = "0a000400776c616e30000000";
    std::ifstream in(recording);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at = line.find(wlan0); at != std::string::npos; at = line.find(wlan0, at + attribute.size()))
            line.replace(at, wlan0.size(), attribute);
        text += line + "\n";
    }
    return text;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The link as the recording holds it, at start-up and after the timers have refreshed every field: the
// station entry's -51 dBm is 72 %; its 54 Mbps is none of the card's four rates, so Tx Rate stays empty.
TEST_F(ReplayedCardTest, TheStatusPageShowsTheRecordedLink)
{
    const ProgramRun run = Run(kAssociated, "dump\nwait 6500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    for (const nlohmann::json& dump : run.dumps) {
        SCOPED_TRACE(dump.dump());
        EXPECT_EQ(ActivePage(dump), "Status");
        auto controls = ControlsById(dump);
        EXPECT_EQ(controls[IDC_ADAPTER_LIST]["items"], nlohmann::json::array({"wlan0"}));
        EXPECT_EQ(controls[IDC_SSID]["text"], "Caf\xC3\xA9");
        EXPECT_EQ(controls[IDC_STATUS]["text"], "Connected: 00-11-22-33-44-55");
        EXPECT_EQ(controls[IDC_TYPE]["text"], "Infrastructure Station");
        EXPECT_EQ(controls[IDC_CHANNEL]["text"], "6");
        EXPECT_EQ(controls[IDC_TX_RATE]["text"], "54 Mbps");
        EXPECT_EQ(controls[IDC_SIGNAL_BAR]["position"], 72);
        EXPECT_EQ(controls[IDC_QUALITY_BAR]["position"], 84);
        EXPECT_EQ(controls[IDC_MAC]["text"], "00-21-6A-11-22-33");
        EXPECT_THAT(dump["message_boxes"], IsEmpty());
    }
    EXPECT_EQ(run.err.find("does not hold"), std::string::npos) << run.err;
}

// The hidden network has no name, the IBSS is "Ad hoc", 5180 MHz is no 2.4 GHz channel, and a network
// that announces no rates has an empty cell; the rates past the card's four leave bare separators.
TEST_F(ReplayedCardTest, ARescanListsTheRecordedNetworks)
{
    const ProgramRun run = Run(kAssociated, "tab 2\n" + step::Click(IDC_RESCAN) + "wait 3500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    const nlohmann::json& dump = run.dumps[0];
    EXPECT_EQ(ActivePage(dump), "Site Survey");
    EXPECT_EQ(dump["windows"].size(), 1u) << "the progress dialog is still open";
    EXPECT_THAT(MainControlOf(dump, IDC_NETWORKS).value("columns", std::vector<std::string>{}),
                ElementsAre("SSID", "BSSID", "Mode", "WEP", "CH", "Signal", "Support Rates"));
    EXPECT_THAT(RowsOf(dump),
                ElementsAre(ElementsAre("Caf\xC3\xA9", "00-11-22-33-44-55", "AP", "On", "6", "70 %",
                                        "1M*, 2M*, 5.5M*, 11M*, 6M, 9M, 12M, 18M"),
                            ElementsAre("", "00-11-22-33-44-66", "AP", "On", "11", "22 %",
                                        "1M*, 2M*, 5.5M*, 11M*, 6M, 9M, 12M, 18M"),
                            ElementsAre("adhoc-lab", "02-1a-2b-3c-4d-5e", "Ad hoc", "Off", "1", "37 %",
                                        "1M*, 2M*, 5.5M, 11M"),
                            ElementsAre("Office-5G", "00-11-22-33-44-77", "AP", "On", "", "40 %",
                                        "6M*, 9M, 12M*, 18M, 24M*, 36M, 48M, 54M"),
                            ElementsAre("norates", "00-0f-66-01-02-03", "AP", "Off", "6", "1 %", "")));
    EXPECT_THAT(dump["message_boxes"], IsEmpty());
}

// Refused twice for lack of rights: the progress dialog still ends, the list stays empty, the run goes
// on, and the user is told once which right is missing.
TEST_F(ReplayedCardTest, AScanRefusedForLackOfRightsIsToldOnceAndTheListStaysEmpty)
{
    const ProgramRun run = Run(kIdle,
                               "tab 2\n" + step::Click(IDC_RESCAN) + "wait 3500\ndump\n" + step::Click(IDC_RESCAN) +
                                   "wait 3500\ndump\ntab 0\nwait 3500\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u) << run.out;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ActivePage(run.dumps[i]), "Site Survey");
        EXPECT_EQ(run.dumps[i]["windows"].size(), 1u) << "the progress dialog is still open";
        EXPECT_THAT(RowsOf(run.dumps[i]), IsEmpty());
        EXPECT_THAT(run.dumps[i]["message_boxes"], IsEmpty());
    }
    const nlohmann::json& status = run.dumps[2];
    EXPECT_EQ(ActivePage(status), "Status");
    EXPECT_EQ(MainControlOf(status, IDC_SSID)["text"], "");
    EXPECT_EQ(MainControlOf(status, IDC_STATUS)["text"], "Disconnected.");
    EXPECT_EQ(MainControlOf(status, IDC_SIGNAL_BAR)["position"], 0);
    EXPECT_EQ(Occurrences(run.err, kRightsMessage), 1u) << run.err;
}

// The kernel's interface keeps its settings apart from the card's: the SSID the card has stored is not the
// disconnected interface's.
TEST_F(ReplayedCardTest, ADisconnectedInterfaceShowsNoneOfTheCardsStoredSettings)
{
    win::SetRegistryPath((runner.Folder() / "store.db").string());
    ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"Ssid", u"CardNet"));
    ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"RadioOn", u"1"));
    win::CloseRegistry();
    const ProgramRun run = Run(kIdle, "wait 3500\ndump\ntab 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u) << run.out;
    EXPECT_EQ(MainControlOf(run.dumps[0], IDC_STATUS)["text"], "Disconnected.");
    EXPECT_EQ(MainControlOf(run.dumps[0], IDC_SSID)["text"], "");
    // The radio the kernel has switched off, whatever the card's stored switch says.
    EXPECT_EQ(ActivePage(run.dumps[1]), "Radio");
    EXPECT_EQ(MainControlOf(run.dumps[1], resources::radio_template142::IDC_RADIO_OFF)["checked"], 1);
}

// Only the simulated card has a slot the script can take it out of; the kernel's card, replayed here, has none.
TEST_F(ReplayedCardTest, TakingTheKernelsCardOutIsAScriptErrorThatSaysWhy)
{
    for (const char* step : {"card remove\n", "card insert\n"}) {
        SCOPED_TRACE(step);
        const ProgramRun run = Run(kAssociated, step);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(
            run.err.substr(0, run.err.find('\n')),
            "wlanutil: script line 1: only the simulated card hosted in this process can be taken out or put back");
    }
}

// On a real machine the kernel's interface has its address in the host's own listing; the Status page
// shows that address, not the 0.0.0.0 the driver registers for the card.
TEST_F(ReplayedCardTest, TheStatusPageShowsTheAddressTheHostGivesTheInterface)
{
    const std::optional<HostInterface> host = HostInterfaceLikeWlan0();
    if (!host)
        GTEST_SKIP() << "this machine has no interface with an IPv4 address and a name of 4 to 7 bytes";
    const std::filesystem::path recording = runner.Folder() / "renamed.jsonl";
    std::ofstream(recording) << Renamed(kAssociated, host->name);
    const ProgramRun run = Run(recording.string(), "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    EXPECT_EQ(MainControlOf(run.dumps[0], IDC_ADAPTER_LIST)["items"], nlohmann::json::array({host->name}));
    EXPECT_EQ(MainControlOf(run.dumps[0], IDC_SSID)["text"], "Caf\xC3\xA9");
    EXPECT_EQ(MainControlOf(run.dumps[0], IDC_IP)["text"], host->address);
}

} // namespace
} // namespace test
