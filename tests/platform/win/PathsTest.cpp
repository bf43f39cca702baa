/*
 * Checks the translation between Windows-style paths and host paths in both directions, along with
 * the current directory reported in the Windows form. Desktop paths go through MapDesktopPath, and
 * DesktopPathOf must give a path that maps back to the same folder or none at all. Handheld paths
 * have a root of their own. The fixture supplies the mapped folders, and tests of relative paths
 * also change the current folder, which both the mapping and GetCurrentDirectoryA depend on.
 */
#include "platform/win/Paths.h"
#include "platform/win/DesktopFiles.h"
#include "tests/support/FileFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    test::MappedFolders folders;
};

struct MapCase {
    const char* desktop;
    std::optional<const char*> underDrive; // relative to the drive folder; nullopt: refused
};

// googletest finds this overload through the argument's type and uses it to name the case in its
// output. PrintToString escapes control bytes, and the cut at 60 characters keeps the line short.
void PrintTo(const MapCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.desktop).substr(0, 60));
}

class DesktopPathMapTest : public PathsTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(DesktopPathMapTest, MapsUnderTheDriveFolderAndNeverAboveIt)
{
    const std::optional<fs::path> host = win::MapDesktopPath(GetParam().desktop);
    // Has to be an ASSERT: it ends the test on a mismatch, so the expected value is never
    // dereferenced when it is empty.
    ASSERT_EQ(host.has_value(), GetParam().underDrive.has_value()) << GetParam().desktop;
    if (host) {
        const std::string under = *GetParam().underDrive;
        // An empty string stands for the drive folder itself. Appending it with / would add a
        // trailing separator, and the two paths would then compare unequal.
        EXPECT_EQ(*host, under.empty() ? folders.drive() : folders.drive() / under) << GetParam().desktop;
    }
}

// In C:\a\.\b\..\c the single dot is dropped and ".." takes b away, leaving a/c. In
// C:\a\..\..\..\b the first ".." removes a and the other two have nothing left to remove. Refused
// are a drive other than C: or Z:, a network share, a second colon, a wildcard and a control byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopPathMapTest,
    ::testing::Values(MapCase{R"(C:\CorvelTmp\CVWLAN_11B.ini)", "CorvelTmp/CVWLAN_11B.ini"},
                      MapCase{R"(c:/CorvelTmp/x)", "CorvelTmp/x"},
                      MapCase{R"(C:\\CVWLAN_11B.ini)", "CVWLAN_11B.ini"}, // a doubled separator counts once
                      MapCase{R"(C:\)", ""}, MapCase{"C:", ""}, MapCase{R"(C:\a\.\b\..\c)", "a/c"},
                      MapCase{R"(C:\..\..\etc\passwd)", "etc/passwd"}, // ".." stops at the root
                      MapCase{R"(C:\a\..\..\..\b)", "b"}, MapCase{R"(D:\x)", std::nullopt},
                      MapCase{R"(\\server\share\x)", std::nullopt}, MapCase{R"(C:\a:b)", std::nullopt},
                      MapCase{R"(C:\a*b)", std::nullopt}, MapCase{"C:\\a\x01z", std::nullopt}));

TEST_F(PathsTest, HostDriveReachesFoldersOutsideTheDrive)
{
    EXPECT_EQ(win::MapDesktopPath(R"(Z:\usr\share\x)"), fs::path("/usr/share/x"));
    // The host drive's root is /, and ".." stops there just as it does at the root of C:.
    EXPECT_EQ(win::MapDesktopPath(R"(z:\..\..\tmp)"), fs::path("/tmp"));
}

TEST_F(PathsTest, RelativeAndRootedPathsFollowTheCurrentFolder)
{
    fs::create_directories(folders.drive() / "pkgs");
    test::CurrentFolder here(folders.drive() / "pkgs");
    EXPECT_EQ(win::MapDesktopPath("a.ini"), folders.drive() / "pkgs" / "a.ini");
    // A leading backslash with no drive letter starts at the root of the current folder's drive,
    // so pkgs plays no part.
    EXPECT_EQ(win::MapDesktopPath(R"(\a.ini)"), folders.drive() / "a.ini");
}

TEST_F(PathsTest, DesktopPathOfNamesTheDriveOrTheHostDrive)
{
    EXPECT_EQ(win::DesktopPathOf(folders.drive()), R"(C:\)");
    EXPECT_EQ(win::DesktopPathOf(folders.drive() / "a" / "b"), R"(C:\a\b)");
    const std::optional<std::string> outside = win::DesktopPathOf(folders.temp.Path());
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->substr(0, 3), R"(Z:\)");
    // A folder outside the drive is named through Z:, and that name has to lead back to the same
    // folder.
    EXPECT_EQ(win::MapDesktopPath(*outside), folders.temp.Path());
}

struct HostCase {
    const char* host;                   // a folder under the drive folder
    std::optional<const char*> desktop; // nullopt: it has no desktop path
};

void PrintTo(const HostCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.host).substr(0, 60));
}

class HostPathTest : public PathsTest, public ::testing::WithParamInterface<HostCase> {};

// A host folder's desktop path maps back to that very folder, or there is none.
TEST_P(HostPathTest, AHostFolderMapsBackToItselfOrHasNoDesktopPath)
{
    const fs::path host = folders.drive() / GetParam().host;
    const std::optional<std::string> desktop = win::DesktopPathOf(host);
    // The desktop path is printed on failure because it shows which name was wrongly accepted.
    ASSERT_EQ(desktop.has_value(), GetParam().desktop.has_value()) << desktop.value_or("(none)");
    if (desktop) {
        EXPECT_EQ(*desktop, *GetParam().desktop);
        EXPECT_EQ(win::MapDesktopPath(*desktop), host);
    }
}

// A backslash is an ordinary character in a host name but a separator in a desktop path. Written
// out, the fourth case would read C:\pkgs\evil\..\..\other and map to the folder "other", so it
// gets no desktop path. Colons, bars and control bytes are refused too, while spaces and UTF-8
// bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, HostPathTest,
                         ::testing::Values(HostCase{"pkgs", R"(C:\pkgs)"}, HostCase{"a b/c.d", R"(C:\a b\c.d)"},
                                           HostCase{"caf\xc3\xa9", "C:\\caf\xc3\xa9"},
                                           HostCase{R"(pkgs/evil\..\..\other)", std::nullopt},
                                           HostCase{R"(a\b)", std::nullopt}, HostCase{"a:b", std::nullopt},
                                           HostCase{"a|b/c", std::nullopt}, HostCase{"x/a\nb", std::nullopt},
                                           HostCase{"a\x1b[2J", std::nullopt}));

TEST_F(PathsTest, AFolderWithoutADesktopPathIsNoBaseForRelativePaths)
{
    const fs::path odd = folders.drive() / "pkgs" / R"(evil\..\..\other)";
    fs::create_directories(odd);
    // This is the file a lookup would reach if the odd folder's name were read as a desktop path.
    // With it in place, a wrong mapping would lead to a real file.
    test::WriteFile(folders.drive() / "other" / "CVWLAN_11B.ini", "another folder's");
    test::CurrentFolder here(odd);
    EXPECT_EQ(win::MapDesktopPath("CVWLAN_11B.ini"), std::nullopt);
    // Even a rooted path needs the current folder for its drive, so it has no answer here either.
    EXPECT_EQ(win::MapDesktopPath(R"(\CVWLAN_11B.ini)"), std::nullopt);
    // Zero means failure, not a size, although the call asks for the size needed. The error code
    // is read straight afterwards, before another call can replace it.
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
}

TEST_F(PathsTest, HandheldPathsStayUnderTheHandheldRoot)
{
    EXPECT_EQ(win::MapHandheldPath(u"\\My Documents\\CVWLAN_11B Utility\\callnetwork.lnk"),
              folders.handheld() / "My Documents" / "CVWLAN_11B Utility" / "callnetwork.lnk");
    // Handheld paths have no drive letter, and ".." stops at the handheld root.
    EXPECT_EQ(win::MapHandheldPath(u"\\..\\..\\etc\\passwd"), folders.handheld() / "etc" / "passwd");
    EXPECT_EQ(win::MapHandheldPath(u"\\Windows\\a|b"), std::nullopt);
}

TEST_F(PathsTest, FoldersComeFromTheEnvironmentUnlessSet)
{
    // An empty path clears the folder set earlier. While one is set, the environment is not
    // consulted.
    win::SetDesktopDriveFolder({});
    {
        test::ScopedEnv drive("WLAN_DESKTOP_DRIVE", folders.temp.File("from-env").c_str());
        EXPECT_EQ(win::DesktopDriveFolder(), folders.temp.File("from-env"));
    }
    test::ScopedEnv noDrive("WLAN_DESKTOP_DRIVE", nullptr);
    test::ScopedEnv data("XDG_DATA_HOME", folders.temp.Path().c_str());
    // With no WLAN_DESKTOP_DRIVE the folder falls back to sdwlan/drive_c under XDG_DATA_HOME; the
    // handheld root falls back to its own folder beside it.
    EXPECT_EQ(win::DesktopDriveFolder(), folders.temp.File("sdwlan") / "drive_c");
    test::ScopedEnv handheld("WLAN_HANDHELD_ROOT", nullptr);
    win::SetHandheldRootFolder({});
    EXPECT_EQ(win::HandheldRootFolder(), folders.temp.File("sdwlan") / "handheld");
}

class CurrentDirectoryTest : public PathsTest {};

TEST_F(CurrentDirectoryTest, ReportsTheDriveRootWithItsBackslash)
{
    test::CurrentFolder here(folders.drive());
    char buffer[300] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer), R"(C:\)");
    // On success the length leaves out the terminating null.
    EXPECT_EQ(length, 3u);
}

TEST_F(CurrentDirectoryTest, TooSmallABufferGetsTheSizeNeededAndStaysUntouched)
{
    fs::create_directories(folders.drive() / "pkgs");
    test::CurrentFolder here(folders.drive() / "pkgs");
    // "C:\pkgs" is 7 bytes and needs 8 with its null.
    char buffer[7] = "unset";
    // The two results count differently: a buffer that is too small gets 8, null included, while a
    // successful call returns 7 without it. A buffer of exactly 7 bytes tests that boundary.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 8u);
    EXPECT_STREQ(buffer, "unset");
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), 8u);
    char room[8] = {};
    EXPECT_EQ(GetCurrentDirectoryA(sizeof room, room), 7u);
    EXPECT_STREQ(room, R"(C:\pkgs)");
}

TEST_F(CurrentDirectoryTest, AFolderDeeperThanThreeHundredBytesIsReportedWhole)
{
    fs::path deep = folders.drive();
    std::string expected = "C:";
    // Ten names of 25 characters and two of 26, each with a backslash, make 314; with "C:" the
    // path is 316 bytes and needs 317 with its null.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "folder-with-a-long-name-" + std::to_string(i);
        deep /= name;
        expected += "\\" + name;
    }
    fs::create_directories(deep);
    test::CurrentFolder here(deep);
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    ASSERT_GT(needed, 300u);
    std::string text(needed, '\0');
    ASSERT_EQ(GetCurrentDirectoryA(needed, text.data()), needed - 1);
    // Drops the null the call wrote into the last byte, which would otherwise make the strings
    // differ.
    text.resize(needed - 1);
    EXPECT_EQ(text, expected);
}

} // namespace
