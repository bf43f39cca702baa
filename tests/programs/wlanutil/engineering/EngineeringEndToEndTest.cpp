// wlanutil --engineering on the simulated card: the three engineering tabs after "About", their dumps and
// single accesses, "From file", and the Configuration dialog behind the Status page's "Config" button.
// Without the option the utility shows none of it.
#include "resources/BbcrTemplate131Ids.h"
#include "resources/ConfigurationTemplate141Ids.h"
#include "resources/EepromTemplate133Ids.h"
#include "resources/McrTemplate132Ids.h"
#include "resources/StatusTemplate130Ids.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
namespace status_template130 = resources::status_template130;
namespace bbcr_template131 = resources::bbcr_template131;
namespace mcr_template132 = resources::mcr_template132;
namespace eeprom_template133 = resources::eeprom_template133;
namespace configuration_template141 = resources::configuration_template141;

// Baseband registers 0..7 hold 0x11..0x88, MAC register 0x10 holds 0xDEADBEEF, the EEPROM has 8 words.
constexpr const char* kScenario = R"json({
  "seed": 3,
  "bindings": [{"name": "WRX50401", "wireless": true}],
  "card": {"mac": "02-50-40-3A-21-5C", "ip": "192.168.1.23", "driver_version": [1, 2, 3, 45],
           "eeprom_bytes": 16, "eeprom": [4660, 43981, 1, 2, 3, 4, 5, 6],
           "bbcr": [17, 34, 51, 68, 85, 102, 119, 136],
           "mcr": [{"address": 16, "value": 3735928559}]},
  "networks": [
    {"ssid": "HomeNet", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -50,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]}
  ],
  "association": {"ssid": "HomeNet", "link_speed_kbps": 11000}
})json";

// Drives the utility by script on a card whose registers, EEPROM words and network come from
// kScenario, and compares the text of its controls with those known values. Run adds the
// engineering option unless told not to, Main picks the main window out of a dump, and the tests
// look up controls in it by id. Scripts act in order on one running utility, so what an earlier
// step wrote is still there for the later dumps of the same run. This window caption is the key by
// which Main finds its window.
constexpr const char* kMain = "SD WLAN Utility";

class EngineeringEndToEndTest : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& script, bool engineering = true)
    {
        // The scenario is the same with and without the option, so a difference between the two
        // kinds of run comes from the option.
        return runner.Run(kScenario, script,
                          engineering ? std::vector<std::string>{"--engineering"} : std::vector<std::string>{});
    }

    static nlohmann::json Main(const nlohmann::json& dump)
    {
        const nlohmann::json* window = WindowOf(dump, kMain);
        // An absent window gives an empty object and not null, so a caller can still ask it for a
        // value with a default. The result is a copy and does not depend on the dump's lifetime.
        return window ? *window : nlohmann::json::object();
    }

    WlanutilRunner runner{WLANUTIL_PROGRAM};
};

TEST_F(EngineeringEndToEndTest, WithoutTheOptionThereAreFiveTabsAndNoConfigButton)
{
    // Tabs count from 0: five tabs are 0 to 4, and 5 is the first number out of range. The dump
    // stands before the failing line, so it is still delivered although the run ends with status
    // 1.
    ProgramRun const run = Run("dump\ntab 5\n", false);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("there is no tab 5 (5 tabs)"));
    ASSERT_THAT(run.dumps, SizeIs(1));
    EXPECT_EQ(ControlOf(Main(run.dumps[0]), status_template130::IDC_CONFIG)["visible"], false);
}

TEST_F(EngineeringEndToEndTest, TheEngineeringTabsFollowAboutAndTheConfigButtonShows)
{
    ProgramRun const run = Run("dump\ntab 4\ndump\ntab 5\ndump\ntab 6\ndump\ntab 7\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(5));
    EXPECT_EQ(ControlOf(Main(run.dumps[0]), status_template130::IDC_CONFIG)["visible"], true);
    // A dump without an active page adds an empty string, so the comparison below shows the gap in
    // its place in the list.
    std::vector<std::string> pages;
    for (const nlohmann::json& dump : run.dumps)
        pages.push_back(Main(dump).value("active_page", ""));
    EXPECT_THAT(pages, ElementsAre("Status", "About", "BBCR", "MCR", "EEPROM"));
}

TEST_F(EngineeringEndToEndTest, TheBasebandPageDumpsReadsAndWrites)
{
    using namespace bbcr_template131;
    // After the write, the data box is overwritten with 0 before the read, so the ff expected at
    // the end can only come from the card. Typing 1ff and reading back ff also shows that only the
    // low byte of the value is kept.
    ProgramRun const run = Run("tab 5\n" + step::Click(IDC_READ_ALL) + "dump\n" + step::Type(IDC_INDEX, "9") +
                               step::Type(IDC_DATA, "1ff") + step::Click(IDC_SET) + step::Type(IDC_DATA, "0") +
                               step::Click(IDC_READ) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(2));

    std::vector<std::string> const lines = Lines(ControlOf(Main(run.dumps[0]), IDC_OUTPUT)["text"]);
    // 16 lines of 8 registers make 128. The labels count in decimal: the last line starts at 15 *
    // 8 = 120.
    ASSERT_THAT(lines, SizeIs(16));
    EXPECT_EQ(lines[0], "0000:\t11 22 33 44 55 66 77 88");
    EXPECT_EQ(lines[1], "0008:\t00 00 00 00 00 00 00 00");
    EXPECT_EQ(lines[15], "0120:\t00 00 00 00 00 00 00 00");
    EXPECT_EQ(ControlOf(Main(run.dumps[1]), IDC_DATA)["text"], "ff");
    EXPECT_THAT(run.dumps[1]["message_boxes"], IsEmpty());
}

TEST_F(EngineeringEndToEndTest, TheMacPageDumpsEightyLinesAndReadsAHexAddress)
{
    using namespace mcr_template132;
    // The address is typed as 10 and has to be read as hexadecimal, since the scenario sets only
    // register 16, which is 0x10.
    ProgramRun const run = Run("tab 6\n" + step::Click(IDC_READ_ALL) + "dump\n" + step::Type(IDC_ADDRESS, "10") +
                               step::Click(IDC_READ) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(2));

    std::vector<std::string> const lines = Lines(ControlOf(Main(run.dumps[0]), IDC_OUTPUT)["text"]);
    ASSERT_THAT(lines, SizeIs(80));
    // The box shows the dump in upper case.
    EXPECT_EQ(lines[1], "0010: DEADBEEF 00000000 00000000 00000000 ");
    EXPECT_THAT(lines[79], ::testing::StartsWith("04F0: "));
    // The box for a single register keeps lower case, unlike the dump above.
    EXPECT_EQ(ControlOf(Main(run.dumps[1]), IDC_DATA)["text"], "deadbeef");
}

TEST_F(EngineeringEndToEndTest, TheEepromPageDumpsAndWritesTheWordsOfAFile)
{
    // The first file mixes upper and lower case and separates its words with a comma; the second
    // uses spaces and has an item of only three digits in the middle.
    WriteFile(runner.Folder() / "words.txt", "0a0b,0C0D\n");
    WriteFile(runner.Folder() / "short.txt", "7777 123 8888");
    using namespace eeprom_template133;
    // Each file line names the path before the click on "From file" that uses it. The second file
    // is written over the result of the first, and each dump follows a fresh "Read all", so it
    // shows the card's words.
    ProgramRun const run = Run("tab 7\n" + step::Click(IDC_READ_ALL) + "dump\nfile " +
                               (runner.Folder() / "words.txt").string() + "\n" + step::Click(IDC_FROM_FILE) +
                               step::Click(IDC_READ_ALL) + "dump\nfile " + (runner.Folder() / "short.txt").string() +
                               "\n" + step::Click(IDC_FROM_FILE) + step::Click(IDC_READ_ALL) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(3));

    // The scenario's decimal words appear in hexadecimal: 4660 is 1234 and 43981 is ABCD. Labels
    // count words, four to a line.
    EXPECT_THAT(Lines(ControlOf(Main(run.dumps[0]), IDC_OUTPUT)["text"]),
                ElementsAre("000:\t1234\tABCD\t0001\t0002", "004:\t0003\t0004\t0005\t0006"));
    // Only the two words of the file are written.
    EXPECT_THAT(Lines(ControlOf(Main(run.dumps[1]), IDC_OUTPUT)["text"]),
                ElementsAre("000:\t0A0B\t0C0D\t0001\t0002", "004:\t0003\t0004\t0005\t0006"));
    EXPECT_THAT(run.dumps[1]["message_boxes"], IsEmpty());
    // The word before the bad item is already written when the error stops the file: 7777 replaces
    // word 0. Word 1 keeps 0C0D from the first file, and 8888 after the bad item appears nowhere.
    EXPECT_THAT(Lines(ControlOf(Main(run.dumps[2]), IDC_OUTPUT)["text"]),
                ElementsAre("000:\t7777\t0C0D\t0001\t0002", "004:\t0003\t0004\t0005\t0006"));
    EXPECT_THAT(run.dumps[2]["message_boxes"], ElementsAre("Size error, all of the item should be word-size"));
}

TEST_F(EngineeringEndToEndTest, TheConfigButtonOpensTheConfigurationDialogOnTheCurrentSetting)
{
    using namespace configuration_template141;
    ProgramRun const run = Run(step::Click(status_template130::IDC_CONFIG) + "dump\n" +
                               step::Choose(IDC_NETWORK_TYPE, 1) + step::Click(IDC_APPLY) + "dump\nclick ok\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(3));

    const nlohmann::json* dialog = WindowOf(run.dumps[0], "Configuration");
    // WindowOf returns a null pointer when no window has the caption, so this has to stop the test
    // before the pointer is used.
    ASSERT_NE(dialog, nullptr) << run.dumps[0].dump();
    EXPECT_EQ(ControlOf(*dialog, IDC_SSID)["text"], "HomeNet");
    EXPECT_EQ(ControlOf(*dialog, IDC_NETWORK_TYPE)["selection"], 0);
    // The selection is an index from 0, so the scenario's channel 6 is entry 5.
    EXPECT_EQ(ControlOf(*dialog, IDC_CHANNEL)["selection"], 5);
    EXPECT_EQ(ControlOf(*dialog, IDC_CHANNEL)["enabled"], false);
    EXPECT_EQ(ControlOf(*dialog, IDC_HIDDEN_SSID)["visible"], false);
    EXPECT_EQ(ControlOf(*dialog, IDC_PROFILE_NAME)["enabled"], false);

    // Apply leaves the dialog open and says nothing; the caption button closes it.
    ASSERT_NE(WindowOf(run.dumps[1], "Configuration"), nullptr);
    // The channel list was disabled while the network type was entry 0; choosing entry 1 enables
    // it.
    EXPECT_EQ(ControlOf(*WindowOf(run.dumps[1], "Configuration"), IDC_CHANNEL)["enabled"], true);
    EXPECT_THAT(run.dumps[1]["message_boxes"], IsEmpty());
    EXPECT_EQ(WindowOf(run.dumps[2], "Configuration"), nullptr);
    // The main window is still there after the dialog has closed, and its Status page shows the
    // network name.
    EXPECT_EQ(ControlOf(Main(run.dumps[2]), status_template130::IDC_SSID)["text"], "HomeNet");
}

} // namespace
} // namespace test
