#include "platform/win/DesktopFiles.h"
#include "platform/win/DesktopCalls.h"
#include "tests/support/FileFixtures.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DesktopFilesTest : public ::testing::Test {
protected:
    DWORD LastError() const { return GetLastError(); }

    // C: leads to drive(), Z: to the host's own file tree, and Q: is left unmapped for the tests
    // of bad paths.
    test::MappedFolders folders;
    // Records the desktop calls made during a test; only the last test reads it.
    win::DesktopCallRecorder calls;
};

TEST_F(DesktopFilesTest, CopyReplacesTheTargetUnlessToldToFail)
{
    test::WriteFile(folders.drive() / "a.txt", "new");
    test::WriteFile(folders.drive() / "b.txt", "old");
    // TRUE asks the copy to fail if the target exists, and the old content must then be untouched.
    EXPECT_FALSE(CopyFileA(R"(C:\a.txt)", R"(C:\b.txt)", TRUE));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(test::ReadFile(folders.drive() / "b.txt"), "old");
    EXPECT_TRUE(CopyFileA(R"(C:\a.txt)", R"(C:\b.txt)", FALSE));
    EXPECT_EQ(test::ReadFile(folders.drive() / "b.txt"), "new");
}

TEST_F(DesktopFilesTest, CopyFailuresSayWhy)
{
    test::WriteFile(folders.drive() / "a.txt", "x");
    // The three failures differ in cause: no source file, no folder to hold the target, and a
    // drive that is not mapped.
    EXPECT_FALSE(CopyFileA(R"(C:\missing.txt)", R"(C:\b.txt)", FALSE));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CopyFileA(R"(C:\a.txt)", R"(C:\no\such\folder\b.txt)", FALSE));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CopyFileA(R"(C:\a.txt)", R"(Q:\b.txt)", FALSE));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_BAD_PATHNAME));
}

TEST_F(DesktopFilesTest, FoldersAreMadeOneLevelAndRemovedOnlyWhenEmpty)
{
    // Only the last level is created, so a missing parent is an error and C:\a is not made along
    // the way.
    EXPECT_FALSE(CreateDirectoryA(R"(C:\a\b)", nullptr));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(CreateDirectoryA(R"(C:\a)", nullptr));
    EXPECT_FALSE(CreateDirectoryA(R"(C:\a)", nullptr));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    test::WriteFile(folders.drive() / "a" / "f", "x");
    EXPECT_FALSE(RemoveDirectoryA(R"(C:\a)"));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // Deleting as a file must not remove a folder; C:\a has to survive for the calls below.
    EXPECT_FALSE(DeleteFileA(R"(C:\a)"));
    EXPECT_TRUE(DeleteFileA(R"(C:\a\f)"));
    EXPECT_FALSE(DeleteFileA(R"(C:\a\f)"));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryA(R"(C:\a)"));
    EXPECT_FALSE(fs::exists(folders.drive() / "a"));
}

// Anyone who can write in the drive folder can put links there; a write or a delete never goes through
// one, whether it stands for a folder on the way or for the file itself.
TEST_F(DesktopFilesTest, WritesAndDeletesNeverGoThroughALinkInTheDrive)
{
    // This folder lies outside the drive, so any change in it means that a link was followed.
    const fs::path outside = folders.temp.File("outside");
    test::WriteFile(outside / "f", "kept");
    test::WriteFile(folders.drive() / "a.txt", "a");
    fs::create_directory_symlink(outside, folders.drive() / "link");
    // The target does not exist, so an ordinary open for writing would follow the link and create
    // outside/new.
    fs::create_symlink(outside / "new", folders.drive() / "dangling");
    fs::create_symlink(outside / "f", folders.drive() / "file-link");
    EXPECT_FALSE(DeleteFileA(R"(C:\link\f)"));
    // Deleting the link itself is refused too, rather than unlinking it; the checks at the end
    // confirm that it is still there.
    EXPECT_FALSE(DeleteFileA(R"(C:\file-link)"));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(CopyFileA(R"(C:\a.txt)", R"(C:\link\g)", FALSE));
    EXPECT_FALSE(CopyFileA(R"(C:\a.txt)", R"(C:\dangling)", FALSE));
    EXPECT_FALSE(CopyFileA(R"(C:\a.txt)", R"(C:\file-link)", FALSE));
    EXPECT_FALSE(CreateDirectoryA(R"(C:\link\d)", nullptr));
    EXPECT_FALSE(RemoveDirectoryA(R"(C:\link)"));
    EXPECT_EQ(test::ReadFile(outside / "f"), "kept");
    EXPECT_FALSE(fs::exists(outside / "new"));
    EXPECT_FALSE(fs::exists(outside / "g"));
    EXPECT_FALSE(fs::exists(outside / "d"));
    EXPECT_TRUE(fs::is_symlink(folders.drive() / "link"));
    EXPECT_TRUE(fs::is_symlink(folders.drive() / "file-link"));
}

TEST_F(DesktopFilesTest, AFileIsNotCopiedOntoItself)
{
    test::WriteFile(folders.drive() / "d" / "a.txt", "mine");
    // The doubled backslash and the dot make the two texts differ although they name one file.
    // Comparing text would miss this, and opening the target for writing would empty the source
    // before it was read.
    EXPECT_FALSE(CopyFileA(R"(C:\d\a.txt)", R"(C:\\d\.\a.txt)", FALSE));
    EXPECT_EQ(LastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(test::ReadFile(folders.drive() / "d" / "a.txt"), "mine");
}

TEST_F(DesktopFilesTest, OwnFoldersAreRealFoldersOfTheUser)
{
    fs::create_directories(folders.drive() / "d");
    test::WriteFile(folders.drive() / "f", "x");
    fs::create_directory_symlink(folders.drive() / "d", folders.drive() / "link");
    EXPECT_TRUE(win::IsOwnFolder(R"(C:\d)"));
    EXPECT_TRUE(win::IsOwnFolder(R"(C:\)"));
    // The link leads to a folder that passes on its own, so the refusal is for the link and not
    // for where it goes.
    EXPECT_FALSE(win::IsOwnFolder(R"(C:\link)"));
    EXPECT_FALSE(win::IsOwnFolder(R"(C:\f)"));
    EXPECT_FALSE(win::IsOwnFolder(R"(C:\missing)"));
    EXPECT_FALSE(win::IsOwnFolder(R"(Q:\d)"));
}

TEST_F(DesktopFilesTest, TheSameFileIsFoundHoweverItIsReached)
{
    fs::create_directories(folders.drive() / "d");
    fs::create_directories(folders.drive() / "e");
    fs::create_directory_symlink(folders.drive() / "d", folders.temp.File("link"));
    // The link sits outside the drive and is reached through Z:, so the two paths share no text.
    // Unlike the ownership check, this comparison follows links.
    const std::string viaHost = "Z:" + folders.temp.File("link").string();
    EXPECT_TRUE(win::IsSameFile(R"(C:\d)", R"(c:\\d\)"));
    EXPECT_TRUE(win::IsSameFile(R"(C:\d)", viaHost.c_str()));
    EXPECT_FALSE(win::IsSameFile(R"(C:\d)", R"(C:\e)"));
    EXPECT_FALSE(win::IsSameFile(R"(C:\d)", R"(C:\missing)"));
    // Even identical paths do not match when nothing exists there: files are compared, not names.
    EXPECT_FALSE(win::IsSameFile(R"(C:\missing)", R"(C:\missing)"));
}

TEST_F(DesktopFilesTest, AttributesTellFilesFromFolders)
{
    test::WriteFile(folders.drive() / "d" / "f", "x");
    // The mask ignores other attribute bits. INVALID_FILE_ATTRIBUTES has every bit set, the folder
    // bit included, so a caller must rule it out before testing that bit.
    EXPECT_EQ(GetFileAttributesA(R"(C:\d)") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(R"(C:\d\f)") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributesA(R"(C:\d\g)"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DesktopFilesTest, TheDriveFolderIsMadeWhenFirstNeeded)
{
    // The drive's root itself is gone. It is made on demand, although other missing parents make
    // CreateDirectoryA fail.
    fs::remove_all(folders.drive());
    EXPECT_TRUE(CreateDirectoryA(R"(C:\CorvelTmp)", nullptr));
    EXPECT_TRUE(fs::is_directory(folders.drive() / "CorvelTmp"));
}

TEST_F(DesktopFilesTest, TheObserverSeesEveryCallWithItsArgumentsAsGiven)
{
    // Neither file exists, so both calls fail, yet they are recorded all the same. The path keeps
    // its doubled backslash, and FALSE is recorded as 0.
    CopyFileA(R"(C:\\x)", R"(C:\y)", FALSE);
    DeleteFileA(R"(C:\y)");
    // Adds up the requested milliseconds instead of waiting, so the test takes no real time.
    struct RecordingSleeper final : win::Sleeper {
        void Sleep(DWORD ms) override { slept += ms; }
        DWORD slept = 0;
    } sleeper;
    win::Sleeper* previous = win::SetSleeper(&sleeper);
    Sleep(3);
    // The sleeper is a local object, so the previous one must be put back before the test returns,
    // or a later Sleep would use a dangling pointer.
    win::SetSleeper(previous);
    const std::vector<win::DesktopCall> expected{
        {"CopyFileA", {R"(C:\\x)", R"(C:\y)", "0"}},
        {"DeleteFileA", {R"(C:\y)"}},
        {"Sleep", {"3"}},
    };
    EXPECT_EQ(calls.calls, expected);
    EXPECT_EQ(sleeper.slept, 3u);
}

} // namespace
