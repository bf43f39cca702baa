// The built wlanctl run as a script runs it: its output, its one-line errors and its exit status.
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
