/*
 * Checks what the two shell calls would start for a given file, verb and parameters. A recording
 * launcher and a recording prompt stand in for the desktop, and the tests read back the requests
 * and message texts they collected. ShellExecuteA is given program names and drive paths, while
 * ShellExecuteEx is given handheld paths, shortcuts and addresses. The fixtures extend one another
 * and so share the folders and recorders. The last one gives up the single handheld root and has
 * files searched for through the XDG data folders.
 */
#include "platform/win/Shell.h"
#include "platform/win/Launcher.h"
#include "platform/win/Prompt.h"
#include "tests/support/FileFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace win {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LaunchRequest. Quotes around each word make a wrongly split argument visible in a failure
// message.
void PrintTo(const LaunchRequest& request, std::ostream* out)
{
    *out << request.program << " [";
    for (const std::string& word : request.argv)
        *out << " '" << word << "'";
    *out << " ] in '" << request.directory.string() << "'";
}
} // namespace win

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The handle ShellExecuteA returns is really a number: above 32 means success, and 32 or less is
// an error code such as SE_ERR_FNF.
std::intptr_t Code(HANDLE result)
{
    return reinterpret_cast<std::intptr_t>(result);
}

// The executable bits matter here: a desktop path with them is started as a program, and a file
// without them goes to the opener.
void MakeExecutable(const fs::path& path)
{
    test::WriteFile(path, "#!/bin/true\n");
    ::chmod(path.c_str(), 0755);
}

class ShellExecuteATest : public ::testing::Test {
protected:
    test::MappedFolders folders;
    // Null unsets the variable, so a value in the developer's own environment cannot change the
    // program name the tests expect.
    test::ScopedEnv noManager{"WLAN_CEAPPMGR", nullptr};
    win::LaunchRecorder launches;
    win::PromptRecorder prompts;
};

TEST_F(ShellExecuteATest, StartsTheManagerByNameWithItsParametersSplit)
{
    const HANDLE result =
        ShellExecuteA(nullptr, nullptr, "CeAppMgr",
                      R"(C:\Program Files\Microsoft ActiveSync\CeAppMgr.exe C:\CorvelTmp\CVWLAN_11B.ini)", nullptr,
                      win::SW_MINIMIZE);
    EXPECT_GT(Code(result), 32);
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].program, "CeAppMgr");
    // The parameters are split at spaces and the unquoted path is not put back together: its two
    // spaces make three words. Words that look like drive paths are passed on unmapped.
    EXPECT_THAT(launches.launches[0].argv,
                ElementsAre("CeAppMgr", R"(C:\Program)", R"(Files\Microsoft)", R"(ActiveSync\CeAppMgr.exe)",
                            R"(C:\CorvelTmp\CVWLAN_11B.ini)"));
    EXPECT_TRUE(launches.launches[0].directory.empty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ShellExecuteATest, TheEnvironmentMayNameTheManagerProgram)
{
    // Overrides the fixture's unset variable for this test. The value replaces both the program
    // and the first argument.
    test::ScopedEnv manager("WLAN_CEAPPMGR", "/opt/stand-in/CeAppMgr");
    ShellExecuteA(nullptr, "open", "CeAppMgr", "x.ini", nullptr, win::SW_MINIMIZE);
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].program, "/opt/stand-in/CeAppMgr");
    EXPECT_THAT(launches.launches[0].argv, ElementsAre("/opt/stand-in/CeAppMgr", "x.ini"));
}

TEST_F(ShellExecuteATest, AProgramThatCannotStartGetsTheShellsOwnMessage)
{
    // The recorder reports this errno value as the outcome of the launch. ENOENT must come back as
    // SE_ERR_FNF together with one message to the user.
    launches.result = ENOENT;
    const HANDLE result = ShellExecuteA(nullptr, nullptr, "CeAppMgr", "a.ini", nullptr, win::SW_MINIMIZE);
    EXPECT_EQ(Code(result), SE_ERR_FNF);
    ASSERT_THAT(prompts.texts, SizeIs(1));
    EXPECT_EQ(prompts.texts[0].ToUtf8(),
              "Cannot find 'CeAppMgr'. Make sure you typed the name correctly, and then try again.");
}

TEST_F(ShellExecuteATest, TheRealLauncherReportsAProgramMissingFromPath)
{
    win::SetLauncher(nullptr); // the spawning launcher, for this test only
    // The search path is reduced to the test's temporary folder, where no CeAppMgr has been put,
    // so the real launcher cannot find one even on a machine that has it.
    test::ScopedEnv path("PATH", folders.temp.Path().c_str());
    const HANDLE result = ShellExecuteA(nullptr, nullptr, "CeAppMgr", "a.ini", nullptr, win::SW_MINIMIZE);
    win::SetLauncher(&launches);
    EXPECT_EQ(Code(result), SE_ERR_FNF);
    EXPECT_THAT(prompts.texts, SizeIs(1));
}

TEST_F(ShellExecuteATest, DesktopPathsStartProgramsAndOpenOtherFiles)
{
    MakeExecutable(folders.drive() / "Tools" / "run");
    test::WriteFile(folders.drive() / "notes.txt", "x");
    ShellExecuteA(nullptr, nullptr, R"(C:\Tools\run)", R"("a b" c)", R"(C:\Tools)", win::SW_SHOWNORMAL);
    // The file is not executable, so it is handed to xdg-open as a mapped path and the parameters
    // are dropped.
    ShellExecuteA(nullptr, nullptr, R"(C:\notes.txt)", "ignored", nullptr, win::SW_SHOWNORMAL);
    ASSERT_THAT(launches.launches, SizeIs(2));
    const std::string run = (folders.drive() / "Tools" / "run").string();
    EXPECT_EQ(launches.launches[0], (win::LaunchRequest{run, {run, "a b", "c"}, folders.drive() / "Tools"}));
    const std::string notes = (folders.drive() / "notes.txt").string();
    EXPECT_EQ(launches.launches[1], (win::LaunchRequest{"xdg-open", {"xdg-open", notes}, {}}));
}

TEST_F(ShellExecuteATest, AMissingPathOrAnUnknownVerbStartsNothing)
{
    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, R"(C:\none.exe)", nullptr, nullptr, 1)), SE_ERR_FNF);
    // Counted before the second call, so the one message belongs to the missing path.
    EXPECT_THAT(prompts.texts, SizeIs(1));
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", "CeAppMgr", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_THAT(launches.launches, IsEmpty());
}

class ShellExecuteExTest : public ShellExecuteATest {
protected:
    // The request stays in info after the call, so a test can read the result code from hInstApp.
    // The default verb has a capital letter while another test passes it in lower case, and both
    // must be accepted.
    BOOL Open(const char16_t* file, const char16_t* verb = u"Open")
    {
        info.lpVerb = verb;
        info.lpFile = file;
        return ShellExecuteEx(&info);
    }

    // Writes to the file that kSetAp names in handheld form, so the two must be changed together.
    // A second call in the same test replaces the content.
    fs::path Shortcut(const std::string& content)
    {
        const fs::path path = folders.handheld() / "My Documents" / "CVWLAN_11B Utility" / "callnetwork.lnk";
        test::WriteFile(path, content);
        return path;
    }

    static constexpr const char16_t* kSetAp = u"\\My Documents\\CVWLAN_11B Utility\\callnetwork.lnk";
    SHELLEXECUTEINFO info{};
};

TEST_F(ShellExecuteExTest, AShortcutStartsItsCommandUnderTheHandheldRoot)
{
    // The number before # is the length of the command after it, without the line break: 27 for
    // the quoted program, 3 for the option with its space, and 6 for the quoted argument with its
    // space, 36 in all.
    Shortcut("36#\"\\Program Files\\Net\\net ui\" -s \"a b\"\r\n");
    EXPECT_TRUE(Open(kSetAp));
    const std::string program = (folders.handheld() / "Program Files" / "Net" / "net ui").string();
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0], (win::LaunchRequest{program, {program, "-s", "a b"}, {}}));
    EXPECT_GT(Code(info.hInstApp), 32);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// A command without a folder is looked up under Windows in the handheld root and not through the
// host's PATH.
TEST_F(ShellExecuteExTest, ABareProgramNameLiesInTheWindowsFolder)
{
    Shortcut("9#netui.exe");
    EXPECT_TRUE(Open(kSetAp));
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].program, (folders.handheld() / "Windows" / "netui.exe").string());
}

TEST_F(ShellExecuteExTest, AShortcutCannotReachAboveTheHandheldRoot)
{
    // There are more .. steps than folders to leave. They stop at the handheld root, so the rest
    // of the path is still resolved below it and not from the host's root.
    Shortcut("25#\\..\\..\\..\\usr\\bin\\touch x");
    EXPECT_TRUE(Open(kSetAp));
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].program, (folders.handheld() / "usr" / "bin" / "touch").string());
}

TEST_F(ShellExecuteExTest, OtherFilesOpenWithTheDesktopsOpener)
{
    // The name ends in .lnk, but the content lacks the number and #, so the file is opened like
    // any other document.
    const fs::path text = Shortcut("not a shortcut");
    EXPECT_TRUE(Open(kSetAp));
    test::WriteFile(folders.handheld() / "My Documents" / "readme.txt", "x");
    EXPECT_TRUE(Open(u"\\My Documents\\readme.txt", nullptr));
    ASSERT_THAT(launches.launches, SizeIs(2));
    EXPECT_THAT(launches.launches[0].argv, ElementsAre("xdg-open", text.string()));
    EXPECT_THAT(launches.launches[1].argv,
                ElementsAre("xdg-open", (folders.handheld() / "My Documents" / "readme.txt").string()));
}

TEST_F(ShellExecuteExTest, WebAndMailAddressesOpenWithTheDesktopsOpener)
{
    EXPECT_TRUE(Open(u"https://example.com/driver"));
    EXPECT_TRUE(Open(u"mailto:support@example.com", u"open"));
    // These two schemes are refused before anything reaches the launcher, which is why two
    // launches are counted for four calls.
    EXPECT_FALSE(Open(u"javascript:alert(1)"));
    EXPECT_FALSE(Open(u"file:///etc/passwd"));
    ASSERT_THAT(launches.launches, SizeIs(2));
    EXPECT_THAT(launches.launches[0].argv, ElementsAre("xdg-open", "https://example.com/driver"));
    EXPECT_THAT(launches.launches[1].argv, ElementsAre("xdg-open", "mailto:support@example.com"));
}

TEST_F(ShellExecuteExTest, FailuresAreSilent)
{
    EXPECT_FALSE(Open(kSetAp)); // no such file
    EXPECT_EQ(Code(info.hInstApp), SE_ERR_FNF);
    Shortcut("9#netui.exe");
    EXPECT_FALSE(Open(kSetAp, u"edit"));
    // The shortcut and verb are now good, so this attempt reaches the launcher and fails there.
    // The recorder keeps failed requests too, which makes it the single launch counted below; the
    // two earlier failures never got that far.
    launches.result = ENOENT;
    EXPECT_FALSE(Open(kSetAp));
    EXPECT_THAT(launches.launches, SizeIs(1));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

} // namespace

// The handheld files a package installs for every user, found as the XDG base directories find data: the
// user's own first, then each shared data folder.
class SharedHandheldTest : public ShellExecuteExTest {
protected:
    // Clears the chosen handheld root. As long as one is set, the shared folders are not searched.
    void SetUp() override { win::SetHandheldRootFolder({}); }

    fs::path Shared(int n) const { return folders.temp.File("share" + std::to_string(n)) / "sdwlan" / "handheld"; }
    fs::path Own() const { return folders.temp.File("data") / "sdwlan" / "handheld"; }

    test::ScopedEnv dataHome{"XDG_DATA_HOME", folders.temp.File("data").c_str()};
    test::ScopedEnv noRoot{"WLAN_HANDHELD_ROOT", nullptr};
    // Must stay above dataDirs, which reads it, since members are initialised in the order they
    // are declared. The relative first entry is there to be skipped: the tests expect only share1
    // and share2.
    const std::string dirs = "relative/share:" + folders.temp.File("share1").string() + ":" +
        folders.temp.File("share2").string();
    test::ScopedEnv dataDirs{"XDG_DATA_DIRS", dirs.c_str()};
};

TEST_F(SharedHandheldTest, AnInstalledShortcutStartsItsInstalledProgram)
{
    // Placed in the second shared folder alone, so the search has to pass the user's own folder
    // and share1 without finding anything. The program must then resolve to the same shared
    // folder.
    test::WriteFile(Shared(2) / "My Documents" / "CVWLAN_11B Utility" / "callnetwork.lnk",
                    "25#\\Windows\\network-settings\r\n");
    MakeExecutable(Shared(2) / "Windows" / "network-settings");
    EXPECT_TRUE(Open(kSetAp));
    ASSERT_THAT(launches.launches, SizeIs(1));
    const std::string program = (Shared(2) / "Windows" / "network-settings").string();
    EXPECT_EQ(launches.launches[0], (win::LaunchRequest{program, {program}, {}}));
    EXPECT_THAT(win::SharedHandheldFolders(), ElementsAre(Shared(1), Shared(2)));
}

TEST_F(SharedHandheldTest, TheUsersOwnFilesComeFirstAndAChosenRootStandsAlone)
{
    test::WriteFile(Shared(1) / "My Documents" / "CVWLAN_11B Utility" / "callnetwork.lnk", "9#netui.exe");
    // The same shortcut exists in both places but names different programs, so the program
    // launched shows which copy was read.
    test::WriteFile(Own() / "My Documents" / "CVWLAN_11B Utility" / "callnetwork.lnk", "9#mine.exe");
    EXPECT_TRUE(Open(kSetAp));
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].program, (Own() / "Windows" / "mine.exe").string());

    // The chosen root holds no such shortcut. Both copies above still exist, so the failure shows
    // that neither is used as a fallback, and the launch count stays at 1.
    win::SetHandheldRootFolder(folders.handheld());
    EXPECT_THAT(win::SharedHandheldFolders(), IsEmpty());
    EXPECT_FALSE(Open(kSetAp));
    EXPECT_EQ(Code(info.hInstApp), SE_ERR_FNF);
    EXPECT_THAT(launches.launches, SizeIs(1));
}

TEST_F(SharedHandheldTest, WithoutDataFoldersTheSystemsAreSearched)
{
    // With the variable unset, the two defaults of the XDG base directory specification apply, in
    // that order.
    test::ScopedEnv unset{"XDG_DATA_DIRS", nullptr};
    EXPECT_THAT(win::SharedHandheldFolders(),
                ElementsAre(fs::path("/usr/local/share/sdwlan/handheld"), fs::path("/usr/share/sdwlan/handheld")));
}
