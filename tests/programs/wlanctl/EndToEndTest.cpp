// The built wlanctl run as a script runs it: its output, its one-line errors and its exit status.
#include "tests/support/TempStore.h"
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace test {
namespace {

class WlanctlProgram : public ::testing::Test {
protected:
    ProgramRun Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {WLANCTL_PROGRAM, "--store", (m_folder.Path() / "store.db").string()});
        return RunProgram(args, ProgramEnvironment(m_folder.Path()), m_folder.Path());
    }

private:
    TempFolder m_folder;
};

TEST_F(WlanctlProgram, StatusAsJsonOnTheBuiltInCard)
{
    const ProgramRun run = Run({"--json", "status"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto status = nlohmann::json::parse(run.out);
    EXPECT_EQ(status["adapter"], "WRX50401");
    EXPECT_EQ(status["ssid"], "HomeNet");
    EXPECT_EQ(run.err, "");
}

TEST_F(WlanctlProgram, SettingsReachTheStoreOfTheNextRun)
{
    ASSERT_EQ(Run({"power", "max"}).status, 0);
    const ProgramRun run = Run({"-t", "power"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "power:max\n");
}

// A command's card is hosted for that command alone: the active-driver entries of the store, such as that
// of a utility hosting the same card, are as they were, and no entry of its own is left or added.
TEST(WlanctlStore, ACommandLeavesTheActiveDriverEntriesAsItFoundThem)
{
    TempStore store;
    ASSERT_TRUE(TempStore::WriteText(u"Drivers\\Active\\01", u"Name", u"WLN1:"));
    const ProgramRun run = RunProgram({WLANCTL_PROGRAM, "--store", store.Path(), "--json", "status"},
                                      ProgramEnvironment(store.Folder()), store.Folder());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<StoredValue> kept = TempStore::Read(u"Drivers\\Active\\01", u"Name");
    ASSERT_TRUE(kept.has_value()) << "the utility's entry was taken as left behind";
    EXPECT_EQ(kept->data, std::vector<std::uint8_t>({'W', 0, 'L', 0, 'N', 0, '1', 0, ':', 0, 0, 0}));
    EXPECT_FALSE(TempStore::Read(u"Drivers\\Active\\02", u"Name").has_value()) << "the command left an entry";
}

TEST_F(WlanctlProgram, ExitStatusAndOneLineErrors)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string firstErrorLine;
    };
    const std::vector<Case> cases = {
        {{"--version"}, 0, ""},
        {{"-i", "nope", "status"}, 3, "wlanctl: no wireless adapter named \"nope\""},
        {{"--csv", "version"}, 2, "wlanctl: --csv is for scan and stats"},
        {{"--scenario", "/no/such/scenario.json", "status"}, 2, "wlanctl: "},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')).substr(0, c.firstErrorLine.size()), c.firstErrorLine);
    }
}

} // namespace
} // namespace test
