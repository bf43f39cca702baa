// wlanutil as a user runs it: the built program, headless on a script, read back through its dumps.
#include "resources/ProgressTemplate139Ids.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "resources/StatusTemplate130Ids.h"
#include "resources/UtilityTemplate102Ids.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ScriptSteps.h"
#include "tests/support/WlanutilRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
namespace site_survey_template135 = resources::site_survey_template135;

// Feeds scripts and command lines to the built program and checks what comes back: exit status,
// output streams, JSON dumps, a screenshot and the files left on disk. RunScript serves the tests
// that need only a script, while Start leaves the arguments and the environment entirely to the
// test. Files a test makes or asks for go through Path into the runner's folder, which is also the
// folder handed to the process helpers.
class WlanutilTest : public testing::Test {
protected:
    fs::path Path(const std::string& name) const { return runner.Folder() / name; }

    // A headless run on the built-in simulated card.
    ProgramRun RunScript(const std::string& script) { return runner.Run("", script); }

    // A run with args and exactly the environment env.
    ProgramRun Start(std::vector<std::string> args, std::vector<std::string> env)
    {
        // The program itself has to be the first element, so callers pass only its options.
        args.insert(args.begin(), WLANUTIL_PROGRAM);
        return RunProgram(std::move(args), std::move(env), runner.Folder());
    }

    WlanutilRunner runner{WLANUTIL_PROGRAM};
};

TEST_F(WlanutilTest, ScriptDrivesTheUtilityThroughARescanAndTheCardsRemoval)
{
    // The dumps' time_ms is the sum of the waits so far: 1500, then 1500 + 1000 = 2500, then 5000
    // after the next 2500, and 5200 at the end. Changing a wait moves the times expected below.
    ProgramRun const run = RunScript("# start-up, then the survey with its progress dialog\n"
                                     "wait 1500\n"
                                     "dump\n"
                                     "click " +
                                     std::to_string(resources::status_template130::IDC_CONFIG) +
                                     "   # the hidden Config button: nothing happens\n"
                                     "tab 2\n" +
                                     step::Click(site_survey_template135::IDC_RESCAN) +
                                     "wait 1000\n"
                                     "dump\n"
                                     "shot " +
                                     Path("progress.png").string() +
                                     "\n"
                                     "wait 2500\n"
                                     "dump\n"
                                     "card remove\n"
                                     "wait 200\n"
                                     "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The checks below index the dumps by position, so a missing one has to stop the test here.
    ASSERT_EQ(run.dumps.size(), 4u) << run.out;

    json const& start = run.dumps[0];
    EXPECT_EQ(start["time_ms"], 1500);
    EXPECT_EQ(start["exited"], false);
    ASSERT_EQ(start["windows"].size(), 1u);
    EXPECT_EQ(start["windows"][0]["caption"], "SD WLAN Utility");
    EXPECT_EQ(start["windows"][0]["active_page"], "Status");
    json const adapters = ControlOf(start["windows"][0], resources::utility_template102::IDC_ADAPTER_LIST);
    ASSERT_FALSE(adapters.empty());
    EXPECT_EQ(adapters["items"], json::array({"WRX50401"}));
    EXPECT_EQ(adapters["selection"], 0);

    // The click came back while the progress dialog runs; the wait drove it.
    json const& scanning = run.dumps[1];
    EXPECT_EQ(scanning["time_ms"], 2500);
    // The main window and the progress dialog, and nothing else: the earlier click on the hidden
    // Config button opened no window.
    ASSERT_EQ(scanning["windows"].size(), 2u);
    json const& progress = scanning["windows"][1];
    EXPECT_EQ(progress["caption"], "Processing ...");
    EXPECT_FALSE(progress.contains("active_page"));
    json const bar = ControlOf(progress, resources::progress_template139::IDC_PROGRESS_BAR);
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar["kind"], "progress");
    // Taken 1000 ms after the click on Rescan; the value depends on that wait.
    EXPECT_EQ(bar["position"], 30);

    json const& scanned = run.dumps[2];
    ASSERT_EQ(scanned["windows"].size(), 1u);
    EXPECT_EQ(scanned["windows"][0]["active_page"], "Site Survey");
    json const list = ControlOf(scanned["windows"][0], site_survey_template135::IDC_NETWORKS);
    ASSERT_FALSE(list.empty());
    EXPECT_FALSE(list["rows"].empty());

    json const& gone = run.dumps[3];
    // Removing the card ends the utility but not the script: the last wait still counts and the
    // last dump is still written, with no windows in it.
    EXPECT_EQ(gone["exited"], true);
    EXPECT_TRUE(gone["windows"].empty());
    EXPECT_EQ(gone["time_ms"], 5200);

    std::string const png = ReadFile(Path("progress.png"));
    // A PNG file starts with an 8-byte signature whose bytes 1 to 3 are the letters checked next;
    // byte 0 is not a letter and is skipped.
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(WlanutilTest, BadScriptLineStopsTheRunBeforeAnyStep)
{
    // The first line is a valid dump, yet nothing may be printed: the bad third line has to be
    // found before the first one runs.
    ProgramRun const run = RunScript("dump\nwait 10\ntab two\ndump\n");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
}

TEST_F(WlanutilTest, UnknownControlEndsTheRunWithItsLine)
{
    ProgramRun const run = RunScript("dump\nclick 4242\ndump\n");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.dumps.size(), 1u);
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("4242"), std::string::npos) << run.err;
}

TEST_F(WlanutilTest, WithoutADisplayItNamesTheHeadlessAlternative)
{
    // The environment holds just these two entries, so no display variable of the machine running
    // the test reaches the program.
    std::vector<std::string> const env{"PATH=/usr/bin:/bin", "HOME=" + Path("").string()};
    ProgramRun const run = Start({"--store", Path("registry.db").string()}, env);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

// A file that is not a store is never written; the run goes on, and says once that nothing will be kept.
TEST_F(WlanutilTest, AStoreThatCannotBeOpenedIsReportedOnceAndLeftAlone)
{
    const std::string garbage(512, '\x5a');
    const fs::path store = Path("damaged.db");
    std::ofstream(store, std::ios::binary) << garbage;
    // RunWlanutil is called directly so that the test can name the damaged file as the store.
    ProgramRun const run = RunWlanutil(WLANUTIL_PROGRAM, runner.Folder(), {"dump\n", store, "", {}});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    const json& boxes = run.dumps[0]["message_boxes"];
    ASSERT_EQ(boxes.size(), 1u) << boxes.dump();
    // The box is searched as serialized JSON, which finds the text in whichever field holds it. A
    // path with characters that JSON escapes, such as a quote, would not match.
    const std::string text = boxes[0].dump();
    EXPECT_NE(text.find(store.string()), std::string::npos) << text;
    EXPECT_NE(text.find("Settings will not be saved."), std::string::npos) << text;
    EXPECT_NE(run.err.find(store.string()), std::string::npos) << run.err;
    std::ifstream file(store, std::ios::binary);
    // Stream buffer iterators read every byte without skipping white space, so the comparison
    // covers the file's whole content and length.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), garbage);
}

} // namespace
} // namespace test
