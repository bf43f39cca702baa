/*
 * Tests the file dialog at three levels: splitting a filter string into pairs, the results
 * CFileDialog derives from a chosen path, and the Qt dialog built from a request. For the second
 * level a recorder stands in for the user: it keeps each request and gives out its queued answers
 * in order, one per DoModal. An empty answer, an empty queue and the absence of a recorder all
 * count as cancel.
 */
#include "TestTemplates.h"

#include "platform/framework/detail/QtFileDialog.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>

namespace fwtest {
namespace {

using Filters = std::vector<std::pair<CString, CString>>;

TEST(FileFilterTest, SplitsDescriptionAndPatternPairsAtBars)
{
    struct Case {
        const char16_t* text;
        Filters expected;
    };
    // Blanks around the bars are dropped, but those inside a description stay. The closing double
    // bar adds no pair, and a description without a pattern is left out, as with "dangling".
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
    // The answer must be queued before DoModal, which takes it in place of a user's choice.
    files.answers.push_back(CString(u"/home/user/eeprom.txt"));
    CFileDialog dialog(TRUE, u"txt", u"*.txt", OFN_FILEMUSTEXIST,
                       u"Text Files (*.txt) | *.txt | All Files (*.*) | *.* ||");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString(u"/home/user/eeprom.txt"));
    EXPECT_EQ(dialog.GetFileName(), CString(u"eeprom.txt"));
    EXPECT_EQ(dialog.GetFileExt(), CString(u"txt"));
    ASSERT_EQ(files.requests.size(), 1u);
    const fw::FileDialogRequest& request = files.requests[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExtension, CString(u"txt"));
    // The initial name is handed on as it is, even when it is a pattern and not a file name.
    EXPECT_EQ(request.fileName, CString(u"*.txt"));
    EXPECT_EQ(request.flags, OFN_FILEMUSTEXIST);
    EXPECT_EQ(request.filters.size(), 2u);
}

TEST_F(FileDialogTest, CancelAndEmptyQueueGiveIdCancel)
{
    files.answers.push_back(std::nullopt);
    CFileDialog dialog(TRUE, u"txt", u"*.txt", OFN_FILEMUSTEXIST, u"Text Files (*.txt)|*.txt||");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The first call used up the empty answer, so this one finds no answer at all and is cancelled
    // in the same way.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
    // A cancelled dialog still leaves its request behind.
    EXPECT_EQ(files.requests.size(), 2u);
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheDefaultOneUnlessThatFileExists)
{
    const test::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // dialog looks for it.
    std::ofstream(folder.File("words")) << "0001\n";
    const CString existing = CString::FromUtf8(folder.File("words").string());
    const CString missing = CString::FromUtf8(folder.File("other").string());
    files.answers = {existing, missing};

    CFileDialog dialog(TRUE, u"txt", nullptr, OFN_FILEMUSTEXIST, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // A file of exactly this name exists, so it is taken without an extension. The second name
    // matches no file and gets .txt.
    EXPECT_EQ(dialog.GetPathName(), existing);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), missing + u".txt");
}

// What Qt filters on: the patterns in the last parentheses of a name filter.
QStringList PatternsOf(const QString& nameFilter)
{
    // The dollar sign ties the match to the end, so parentheses earlier in a description are
    // ignored: "Text Files (*.txt)" gives "*.txt". Without a match the capture is empty and so is
    // the list.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(([^()]*)\\)$")).match(nameFilter);
    return match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST_F(FileDialogTest, QtDialogShowsEachFilterOnceAndAllFilesListsNamesWithoutADot)
{
    // Qt needs its application object before the first widget is created, so this comes before the
    // dialog is made.
    fw::EnsureGuiApplication();
    fw::FileDialogRequest request;
    request.filters = fw::ParseFileFilter(u"Text Files (*.txt) | *.txt | All Files (*.*) | *.* ||");
    std::unique_ptr<QFileDialog> dialog = fw::detail::MakeQtFileDialog(request);

    // This is the object name that Qt's own dialog gives its file type box. The lookup returns
    // null if no such child exists, hence the check before it is used.
    auto* const types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    // The description already ends in its pattern, and the box must not show the pattern a second
    // time.
    EXPECT_EQ(types->itemText(0), QStringLiteral("Text Files (*.txt)"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("All Files (*.*)"));

    const QStringList names = dialog->nameFilters();
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(QDir::match(PatternsOf(names[0]), QStringLiteral("eeprom.txt")));
    EXPECT_FALSE(QDir::match(PatternsOf(names[0]), QStringLiteral("words")));
    // Taken literally, *.* needs a dot and would not match "words". The filter must therefore
    // carry a wider pattern than the one its label shows.
    EXPECT_TRUE(QDir::match(PatternsOf(names[1]), QStringLiteral("words")));
    EXPECT_TRUE(QDir::match(PatternsOf(names[1]), QStringLiteral("eeprom.txt")));
}

// A plain TEST has no fixture and so no recorder, which leaves the dialog with nobody to answer
// it.
TEST(FileDialogDefaultTest, WithoutASinkTheDialogIsCancelled)
{
    CFileDialog dialog(TRUE, u"txt", u"*.txt", 0, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
} // namespace fwtest
