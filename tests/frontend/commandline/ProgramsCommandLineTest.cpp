// Each built program on its command line: --help and --version answer on the output with status 0, and a
// wrong command line ends with the program's usage status and one line naming the problem.
#include "tests/support/WlanutilRun.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// One command line and what has to come back. An empty `out` matches any output, because every
// string contains the empty one, so the rows for wrong command lines leave the output unchecked.
struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    std::string out;   // a part of the output
    std::string error; // the first line of the errors, whole; empty: no errors at all
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing row then prints as its command line.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.program;
    for (const std::string& arg : c.args)
        *out << ' ' << arg;
}

class ProgramsCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramsCommandLine, AnswersAsAUserExpects)
{
    const Case& c = GetParam();
    TempFolder folder;
    std::vector<std::string> argv{c.program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The folder is new for each case and serves both the environment and the run, so no case sees
    // files left by another.
    const ProgramRun run = RunProgram(argv, ProgramEnvironment(folder.Path()), folder.Path());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_THAT(run.out, HasSubstr(c.out));
    if (c.error.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        // Without a newline `find` gives npos and `substr` takes the whole text, so a message of
        // one unterminated line still compares.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.error);
        // The closing quote is part of the match: the hint has to end a quoted command with
        // --help.
        EXPECT_THAT(run.err, HasSubstr(" --help\""));
    }
}

// Builds three rows per program, fifteen for the five listed. A program added to the list gets the
// same three checks.
std::vector<Case> HelpAndVersion()
{
    std::vector<Case> cases;
    for (const auto& [path, name] :
         std::vector<std::pair<const char*, std::string>>{{WLANUTIL_PROGRAM, "wlanutil"},
                                                          {WLANCTL_PROGRAM, "wlanctl"},
                                                          {CORVEL_PROGRAM, "corvel"},
                                                          {WLAN_DRIVERD_PROGRAM, "wlan-driverd"},
                                                          {CEAPPMGR_PROGRAM, "CeAppMgr"}}) {
        cases.push_back({path, {"--help"}, 0, "Usage: " + name, ""});
        cases.push_back({path, {"--version"}, 0, name + " 1.05.00.2005\n", ""});
        cases.push_back({path, {"--no-such-option"}, 2, "", name + ": unknown option --no-such-option"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(HelpVersionUnknown, ProgramsCommandLine, ::testing::ValuesIn(HelpAndVersion()));

// Each row breaks one rule: an option at the end without its value, a value outside its range (9
// is the first above 8), or a required argument left out.
INSTANTIATE_TEST_SUITE_P(
    MissingAndBadValues, ProgramsCommandLine,
    ::testing::Values(
        Case{WLANUTIL_PROGRAM, {"--headless", "--script"}, 2, "", "wlanutil: --script needs a value"},
        Case{WLANUTIL_PROGRAM, {"--scale", "9"}, 2, "", "wlanutil: --scale needs a whole number from 1 to 8"},
        Case{CORVEL_PROGRAM, {"--drive"}, 2, "", "corvel: --drive needs a value"},
        Case{CORVEL_PROGRAM, {"--headless"}, 2, "", "corvel: --headless needs --script FILE"},
        Case{WLAN_DRIVERD_PROGRAM, {"--socket"}, 2, "", "wlan-driverd: --socket needs a value"},
        Case{WLAN_DRIVERD_PROGRAM,
             {"--idle-timeout", "soon"},
             2,
             "",
             "wlan-driverd: --idle-timeout needs a whole number from 1 to 86400000"},
        Case{CEAPPMGR_PROGRAM, {}, 2, "", "CeAppMgr: package is required"},
        Case{WLANCTL_PROGRAM, {"--interface"}, 2, "", "wlanctl: --interface needs a value"}));

} // namespace
} // namespace test
