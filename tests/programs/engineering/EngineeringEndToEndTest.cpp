// wlanutil --engineering on the simulated card: the three engineering tabs after "About", their dumps and
// single accesses, "From file", and the Configuration dialog behind the Status page's "Config" button.
// Without the option the utility shows none of it.
#include "tests/support/FileFixtures.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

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

// The caption by which the main dialog is found among the windows of a dump.
constexpr const char* kMain = "SD WLAN Utility";

// GoogleTest builds a new fixture for each test, so each has a runner of its own, and files a test
// puts in the runner's folder are not shared with another test.
class EngineeringEndToEndTest : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& script, bool engineering = true)
    {
        return runner.Run(kScenario, script, engineering ? std::vector<std::string>{"--engineering"}
                                                         : std::vector<std::string>{});
    }

    // Returns a copy of the main dialog's window, or an empty object when the dump has none, so
    // that a missing window shows up as a failed comparison instead of a null pointer being
    // followed.
    static nlohmann::json Main(const nlohmann::json& dump)
    {
        const nlohmann::json* window = WindowOf(dump, kMain);
        return window ? *window : nlohmann::json::object();
    }

    WlanutilRunner runner{WLANUTIL_PROGRAM};
};

TEST_F(EngineeringEndToEndTest, WithoutTheOptionThereAreFiveTabsAndNoConfigButton)
{
    // Tabs are numbered from 0, so five tabs are 0 to 4 and 5 is the first that does not exist.
    // The failing step ends the program with status 1.
    ProgramRun const run = Run("dump\ntab 5\n", false);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("there is no tab 5 (5 tabs)"));
    // The dump came before the failing step, so its line is still there to read.
    ASSERT_THAT(run.dumps, SizeIs(1));
    EXPECT_EQ(ControlOf(Main(run.dumps[0]), 1015)["visible"], false);
}

TEST_F(EngineeringEndToEndTest, TheEngineeringTabsFollowAboutAndTheConfigButtonShows)
{
    // The first dump is taken before any tab step and shows the page the program starts on; the
    // other four follow tabs 4 to 7.
    ProgramRun const run = Run("dump\ntab 4\ndump\ntab 5\ndump\ntab 6\ndump\ntab 7\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(5));
    EXPECT_EQ(ControlOf(Main(run.dumps[0]), 1015)["visible"], true);
    std::vector<std::string> pages;
    // For a dump without the main window, value() gives "" and the list comparison below reports
    // it.
    for (const nlohmann::json& dump : run.dumps)
        pages.push_back(Main(dump).value("active_page", ""));
    EXPECT_THAT(pages, ElementsAre("Status", "About", "BBCR", "MCR", "EEPROM"));
}

TEST_F(EngineeringEndToEndTest, TheBasebandPageDumpsReadsAndWrites)
{
    // Writes 1ff to register 9, then sets the value box to 0 before reading back. Without that
    // reset, a read that did nothing could go unnoticed behind the typed text.
    ProgramRun const run = Run("tab 5\nclick 1022\ndump\ntype 1016 9\ntype 1017 1ff\nclick 1021\n"
                                   "type 1017 0\nclick 1018\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(2));

    // Eight registers go on a line and the line labels are decimal: the last line, index 15,
    // starts at 15 * 8 = 120.
    std::vector<std::string> const lines = Lines(ControlOf(Main(run.dumps[0]), 1020)["text"]);
    ASSERT_THAT(lines, SizeIs(16));
    EXPECT_EQ(lines[0], "0000:\t11 22 33 44 55 66 77 88");
    EXPECT_EQ(lines[1], "0008:\t00 00 00 00 00 00 00 00");
    EXPECT_EQ(lines[15], "0120:\t00 00 00 00 00 00 00 00");
    // Only the low byte of the typed 1ff comes back, and no message box reports the cut.
    EXPECT_EQ(ControlOf(Main(run.dumps[1]), 1017)["text"], "ff");
    EXPECT_THAT(run.dumps[1]["message_boxes"], IsEmpty());
}

TEST_F(EngineeringEndToEndTest, TheMacPageDumpsEightyLinesAndReadsAHexAddress)
{
    // The address box is read as hexadecimal: "10" means 16, the address the scenario gives for
    // its MAC register.
    ProgramRun const run = Run("tab 6\nclick 1022\ndump\ntype 1023 10\nclick 1018\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(2));

    std::vector<std::string> const lines = Lines(ControlOf(Main(run.dumps[0]), 1025)["text"]);
    ASSERT_THAT(lines, SizeIs(80));
    // The box shows the dump in upper case.
    EXPECT_EQ(lines[1], "0010: DEADBEEF 00000000 00000000 00000000 ");
    EXPECT_THAT(lines[79], ::testing::StartsWith("04F0: "));
    // The same register read singly is shown in lower case.
    EXPECT_EQ(ControlOf(Main(run.dumps[1]), 1024)["text"], "deadbeef");
}

TEST_F(EngineeringEndToEndTest, TheEepromPageDumpsAndWritesTheWordsOfAFile)
{
    // Comma, space and line break all separate words, and hexadecimal digits may be in either
    // case.
    WriteFile(runner.Folder() / "words.txt", "0a0b,0C0D\n");
    WriteFile(runner.Folder() / "short.txt", "7777 123 8888");
    // Each file step comes before the click on 1029 that writes from that file. The click on 1022
    // after it fills the box again, so the next dump shows what the EEPROM holds now and not the
    // earlier text.
    ProgramRun const run = Run("tab 7\nclick 1022\ndump\nfile " + (runner.Folder() / "words.txt").string() +
                                   "\nclick 1029\nclick 1022\ndump\nfile " + (runner.Folder() / "short.txt").string() +
                                   "\nclick 1029\nclick 1022\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(3));

    // The scenario's 16 bytes make 8 words, four to a line, with labels that count words. 4660 is
    // 1234 and 43981 is ABCD in hexadecimal.
    EXPECT_THAT(Lines(ControlOf(Main(run.dumps[0]), 1028)["text"]),
                ElementsAre("000:\t1234\tABCD\t0001\t0002", "004:\t0003\t0004\t0005\t0006"));
    // Only the two words of the file are written.
    EXPECT_THAT(Lines(ControlOf(Main(run.dumps[1]), 1028)["text"]),
                ElementsAre("000:\t0A0B\t0C0D\t0001\t0002", "004:\t0003\t0004\t0005\t0006"));
    EXPECT_THAT(run.dumps[1]["message_boxes"], IsEmpty());
    // Writing goes word by word and stops at the three-digit "123": 7777 has already replaced word
    // 0, while 8888 is never written.
    EXPECT_THAT(Lines(ControlOf(Main(run.dumps[2]), 1028)["text"]),
                ElementsAre("000:\t7777\t0C0D\t0001\t0002", "004:\t0003\t0004\t0005\t0006"));
    EXPECT_THAT(run.dumps[2]["message_boxes"], ElementsAre("Size error, all of the item should be word-size"));
}

TEST_F(EngineeringEndToEndTest, TheConfigButtonOpensTheConfigurationDialogOnTheCurrentSetting)
{
    // The three dumps show the dialog as opened, after a new choice in 1057 has been applied
    // through 1061, and after it was closed.
    ProgramRun const run = Run("click 1015\ndump\nchoose 1057 1\nclick 1061\ndump\nclick ok\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_THAT(run.dumps, SizeIs(3));

    // The pointer leads into run.dumps, so it holds only as long as run does.
    const nlohmann::json* dialog = WindowOf(run.dumps[0], "Configuration");
    ASSERT_NE(dialog, nullptr) << run.dumps[0].dump();
    EXPECT_EQ(ControlOf(*dialog, 1056)["text"], "HomeNet");
    EXPECT_EQ(ControlOf(*dialog, 1057)["selection"], 0);
    // 1058 shows its entry but is disabled while 1057 stands at entry 0; the second dump, after
    // entry 1 was chosen, finds it enabled.
    EXPECT_EQ(ControlOf(*dialog, 1058)["selection"], 5);
    EXPECT_EQ(ControlOf(*dialog, 1058)["enabled"], false);
    EXPECT_EQ(ControlOf(*dialog, 1060)["visible"], false);
    EXPECT_EQ(ControlOf(*dialog, 1055)["enabled"], false);

    // Apply leaves the dialog open and says nothing; the caption button closes it.
    ASSERT_NE(WindowOf(run.dumps[1], "Configuration"), nullptr);
    EXPECT_EQ(ControlOf(*WindowOf(run.dumps[1], "Configuration"), 1058)["enabled"], true);
    EXPECT_THAT(run.dumps[1]["message_boxes"], IsEmpty());
    EXPECT_EQ(WindowOf(run.dumps[2], "Configuration"), nullptr);
    // The main dialog still names the same network after the applied change.
    EXPECT_EQ(ControlOf(Main(run.dumps[2]), 1003)["text"], "HomeNet");
}

} // namespace
} // namespace test
