/*
 * Runs the manager's request handling on packages in a temporary folder that stands for drive C:,
 * and checks the exit status, the report and the log. A request passes from its arguments to the
 * INI file, then to the CAB files that it names, and the tests break each of these stages in turn.
 * The later tests cover what must hold whatever the package contains: the log keeps earlier
 * records and is private to its owner, a relative path cannot lead to another folder's package,
 * and control characters arrive escaped.
 */
#include "tools/ceappmgr/Manager.h"
#include "tests/support/FileFixtures.h"
#include "tests/tools/ceappmgr/CabBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The arguments the installer's parameter line gives the manager.
const std::vector<std::string> kInstallerArgs{R"(C:\Program)", R"(Files\Microsoft)", R"(ActiveSync\CeAppMgr.exe)",
                                              R"(C:\CorvelTmp\CVWLAN_11B.ini)"};

// Holds the mapped drive for one test. WritePackage puts a package where the C:\CorvelTmp path in
// kInstallerArgs leads. The members are public because the prepare functions of BadRequest, which
// are not members, use them.
class ManagerTest : public ::testing::Test {
public:
    // cabFiles changes only the name written in the INI; the cabinet is saved as CVWLAN_11B.CAB in
    // either case. Passing "Other.CAB" therefore makes a package whose CAB is missing.
    void WritePackage(const std::string& cabFiles = "CVWLAN_11B.CAB")
    {
        test::WriteFile(Temp() / "CVWLAN_11B.ini",
                        "[CEAppManager]\r\nVersion = 1.0\r\nComponent = Driver\r\n"
                        "[Driver]\r\nDescription = The driver\r\nCabFiles = " +
                            cabFiles + "\r\n");
        const auto cab = test::BuildCab({}).bytes;
        // Built from iterators, so the cabinet's many zero bytes do not end the string early.
        test::WriteFile(Temp() / "CVWLAN_11B.CAB", std::string(cab.begin(), cab.end()));
    }

    fs::path Temp() const { return folders.drive() / "CorvelTmp"; }

    test::MappedFolders folders;
};

TEST_F(ManagerTest, TakesTheLastIniArgumentWhateverCameBeforeIt)
{
    // The program's own path arrives in three pieces, split at its blanks, so an argument's
    // position says nothing and the search goes by the extension.
    EXPECT_EQ(ceappmgr::FindIniArgument(kInstallerArgs), R"(C:\CorvelTmp\CVWLAN_11B.ini)");
    // Letter case is ignored and the last match wins; below, "ini" without a dot is no match.
    EXPECT_EQ(ceappmgr::FindIniArgument({"a.ini", "B.INI", "c.txt"}), "B.INI");
    EXPECT_EQ(ceappmgr::FindIniArgument({"a.txt", "ini"}), std::nullopt);
}

TEST_F(ManagerTest, ListsWhatItWouldInstallFromTheInstallersCopies)
{
    WritePackage();
    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest(kInstallerArgs);
    EXPECT_EQ(outcome.status, 0) << outcome.report;
    EXPECT_THAT(outcome.report, HasSubstr("Component Driver (The driver), version 1.0"));
    // The names and sizes are the defaults of CabSpec, so changing those defaults changes this
    // text.
    EXPECT_THAT(outcome.report,
                HasSubstr("CAB CVWLAN_11B.CAB: 2 file(s)\n  a.inf (17 bytes)\n  README.txt (8 bytes)\n"));
    EXPECT_THAT(outcome.report, HasSubstr("Would install Driver"));
}

// One request that must fail: prepare sets up the files before args are processed, and message is
// a part of the expected report.
struct BadRequest {
    const char* what;
    std::function<void(ManagerTest&)> prepare;
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const BadRequest& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.what).substr(0, 60));
}

// ManagerTest already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadRequestTest : public ManagerTest, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(BadRequestTest, FailsWithAClearMessage)
{
    GetParam().prepare(*this);
    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest(GetParam().args);
    EXPECT_EQ(outcome.status, 1) << GetParam().what;
    EXPECT_THAT(outcome.report, HasSubstr(GetParam().message)) << GetParam().what;
    // A failed request must not also announce an installation, even when the fault is found late,
    // in a CAB.
    EXPECT_THAT(outcome.report, Not(HasSubstr("Would install"))) << GetParam().what;
}

// The cases follow the order of the work: finding the INI argument, reaching and opening the file,
// parsing it, then opening and reading the CAB.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRequestTest,
    ::testing::Values(
        BadRequest{"no INI", [](ManagerTest&) {}, {"x.txt"}, "no package INI file"},
        BadRequest{"missing INI", [](ManagerTest&) {}, kInstallerArgs, "cannot open"},
        BadRequest{"unreachable drive", [](ManagerTest&) {}, {R"(Q:\a.ini)"}, "not a path this desktop can reach"},
        BadRequest{"malformed INI",
                   [](ManagerTest& fixture) {
                       test::WriteFile(fixture.Temp() / "CVWLAN_11B.ini", "[CEAppManager\r\n");
                   },
                   kInstallerArgs, "line 1: a section name without its ']'"},
        BadRequest{"missing CAB", [](ManagerTest& fixture) { fixture.WritePackage("Other.CAB"); }, kInstallerArgs,
                   "CAB Other.CAB: cannot open"},
        BadRequest{"malformed CAB",
                   [](ManagerTest& fixture) {
                       fixture.WritePackage();
                       // Overwrites the good cabinet with 22 bytes. The signature is right, so it
                       // is the length, below the 36-byte header, that must be refused.
                       test::WriteFile(fixture.Temp() / "CVWLAN_11B.CAB", "MSCF but not much more");
                   },
                   kInstallerArgs, "CAB CVWLAN_11B.CAB: the file is too short"}));

TEST_F(ManagerTest, AppendsEveryRequestToAnOwnerOnlyLog)
{
    // File only forms a path and this test does not create "state", so appending has to work
    // without that preparation.
    const fs::path log = folders.temp.File("state") / "ceappmgr.log";
    WritePackage();
    ASSERT_TRUE(ceappmgr::AppendToLog(log, kInstallerArgs, ceappmgr::ProcessRequest(kInstallerArgs)));
    // The second request fails and is logged all the same; the checks below need both records, so
    // appending must not replace the first.
    ASSERT_TRUE(ceappmgr::AppendToLog(log, {"x.txt"}, ceappmgr::ProcessRequest({"x.txt"})));
    const std::string text = test::ReadFile(log);
    EXPECT_THAT(text, HasSubstr("argument: ActiveSync\\CeAppMgr.exe\nargument: C:\\CorvelTmp\\CVWLAN_11B.ini\n"));
    EXPECT_THAT(text, HasSubstr("Would install Driver on the connected handheld.\nresult: ok\n"));
    EXPECT_THAT(text, HasSubstr("argument: x.txt\nno package INI file among the arguments\nresult: failed\n"));
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    // The mask removes the file type bits, leaving the permissions to be compared exactly.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A folder whose host name holds a backslash has no desktop path, so it is no base for a relative one:
// read as "C:\other", it would give another folder's package.
TEST_F(ManagerTest, ARelativePackageFromAFolderWithoutADesktopPathIsRefused)
{
    // On the host the backslashes are ordinary characters, so this is a single folder name. Read
    // as a desktop path, pkgs\evil followed by two steps up would end at the drive's root and then
    // enter "other".
    const fs::path odd = folders.drive() / "pkgs" / R"(evil\..\..\other)";
    fs::create_directories(odd / "pkg");
    // The decoy such a misreading would find. Its component and CAB are both called "Other", so
    // the last check notices if any of it reaches the report.
    test::WriteFile(folders.drive() / "other" / "pkg" / "CVWLAN_11B.ini",
                    "[CEAppManager]\nVersion = 1\nComponent = Other\n[Other]\nCabFiles = Other.CAB\n");
    test::CurrentFolder here(odd);
    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest({R"(pkg\CVWLAN_11B.ini)"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.report, HasSubstr("not a path this desktop can reach"));
    EXPECT_THAT(outcome.report, Not(HasSubstr("Other")));
}

// A file name with a line break would forge a record of its own in the log, an escape sequence would
// drive the terminal that shows the report: both arrive escaped.
TEST_F(ManagerTest, NamesFromThePackageAreEscapedInTheReportAndTheLog)
{
    // Mixes the kinds of bytes to be escaped: line breaks, the escape character, C2 9B (the UTF-8
    // form of the control character U+009B), and FF, which is not valid UTF-8. The accented letter
    // in the description is printable and must come through unchanged.
    const std::string forged = "a.inf\nresult: ok\n=== 2000-01-01T00:00:00Z request\x1b[2J\xc2\x9b\xff";
    test::WriteFile(Temp() / "CVWLAN_11B.ini",
                    "[CEAppManager]\r\nVersion = 1.0\x1b]0;title\x07\r\nComponent = Driver\r\n"
                    "[Driver]\r\nDescription = caf\xc3\xa9\r\nCabFiles = CVWLAN_11B.CAB\r\n");
    const auto cab = test::BuildCab({.files = {{forged, 17, 0, 0xA0}}}).bytes; // a UTF-8 name
    test::WriteFile(Temp() / "CVWLAN_11B.CAB", std::string(cab.begin(), cab.end()));
    std::vector<std::string> args = kInstallerArgs;
    // Arguments are a second way into the log, so one of them carries an escape sequence too.
    args.insert(args.begin(), "\x1b[31mred");
    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest(args);
    EXPECT_EQ(outcome.status, 0) << outcome.report;
    EXPECT_THAT(outcome.report,
                HasSubstr(
                    "  a.inf\\x0Aresult: ok\\x0A=== 2000-01-01T00:00:00Z request\\x1B[2J\\xC2\\x9B\\xFF (17 bytes)\n"));
    EXPECT_THAT(outcome.report, HasSubstr("(caf\xc3\xa9), version 1.0\\x1B]0;title\\x07\n"));

    const fs::path log = folders.temp.File("ceappmgr.log");
    ASSERT_TRUE(ceappmgr::AppendToLog(log, args, outcome));
    const std::string text = test::ReadFile(log);
    EXPECT_THAT(text, HasSubstr("argument: \\x1B[31mred\n"));
    // The text "=== 2000" does occur in the log, inside the escaped name; what must not happen is
    // that it starts a line.
    EXPECT_THAT(text, Not(HasSubstr("\n=== 2000")));
    EXPECT_THAT(text, Not(HasSubstr("\x1b")));
    // Each argument takes one line and the record adds two of its own, so with five arguments the
    // log has seven more line breaks than the report. A break that slipped through unescaped would
    // raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              std::count(outcome.report.begin(), outcome.report.end(), '\n') +
                  static_cast<std::ptrdiff_t>(args.size()) + 2);
}

TEST_F(ManagerTest, TheLogLiesWhereTheEnvironmentSays)
{
    {
        // The inner block ends this override before the fallback is tested.
        test::ScopedEnv log("WLAN_CEAPPMGR_LOG", "/somewhere/manager.log");
        EXPECT_EQ(ceappmgr::LogFilePath(), fs::path("/somewhere/manager.log"));
    }
    // Without the log variable, the path is formed under the state folder.
    test::ScopedEnv noLog("WLAN_CEAPPMGR_LOG", nullptr);
    test::ScopedEnv state("XDG_STATE_HOME", "/state");
    EXPECT_EQ(ceappmgr::LogFilePath(), fs::path("/state/sdwlan/ceappmgr.log"));
}

} // namespace
