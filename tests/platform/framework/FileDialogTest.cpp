#include "TestTemplates.h"

namespace fwtest {
namespace {

using Filters = std::vector<std::pair<CString, CString>>;

TEST(FileFilterTest, SplitsDescriptionAndPatternPairsAtBars)
{
    struct Case {
        const char16_t* text;
        Filters expected;
    };
    const Case cases[] = {
        {u"Text Files (*.txt) | *.txt | All Files (*.*) | *.* ||",
         {{u"Text Files (*.txt)", u"*.txt"}, {u"All Files (*.*)", u"*.*"}}},
        {u"Text Files (*.txt)|*.txt||", {{u"Text Files (*.txt)", u"*.txt"}}},
        {u"Only a description", {}},
        {u"A|*.a|dangling", {{u"A", u"*.a"}}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(fw::ParseFileFilter(c.text), c.expected);
    }
}

class FileDialogTest : public FrameworkTest {
protected:
    fw::FileDialogRecorder files;
};

TEST_F(FileDialogTest, ChosenFileComesBackAndTheRequestIsKept)
{
    files.answers.push_back(CString(u"/home/user/eeprom.txt"));
    CFileDialog dialog(TRUE, u"txt", u"*.txt", OFN_FILEMUSTEXIST, u"Text Files (*.txt) | *.txt | All Files (*.*) | *.* ||");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString(u"/home/user/eeprom.txt"));
    EXPECT_EQ(dialog.GetFileName(), CString(u"eeprom.txt"));
    EXPECT_EQ(dialog.GetFileExt(), CString(u"txt"));
    ASSERT_EQ(files.requests.size(), 1u);
    const fw::FileDialogRequest& request = files.requests[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExtension, CString(u"txt"));
    EXPECT_EQ(request.fileName, CString(u"*.txt"));
    EXPECT_EQ(request.flags, OFN_FILEMUSTEXIST);
    EXPECT_EQ(request.filters.size(), 2u);
}

TEST_F(FileDialogTest, CancelAndEmptyQueueGiveIdCancel)
{
    files.answers.push_back(std::nullopt);
    CFileDialog dialog(TRUE, u"txt", u"*.txt", OFN_FILEMUSTEXIST, u"Text Files (*.txt)|*.txt||");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
    EXPECT_EQ(files.requests.size(), 2u);
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheDefaultOne)
{
    files.answers.push_back(CString(u"C:\\words"));
    CFileDialog dialog(TRUE, u"txt", nullptr, OFN_FILEMUSTEXIST, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString(u"C:\\words.txt"));
}

TEST(FileDialogDefaultTest, WithoutASinkTheDialogIsCancelled)
{
    CFileDialog dialog(TRUE, u"txt", u"*.txt", 0, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
} // namespace fwtest
