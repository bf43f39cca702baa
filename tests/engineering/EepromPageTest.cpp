// The EEPROM page: single words, the dump, and "From file".
#include "EngineeringPageFixture.h"

#include "platform/ndis/Oids.h"
#include "resources/EepromTemplate133Ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using namespace resources::eeprom_template133;

const CString kReadFailed(u"Fail to read");
const CString kWriteFailed(u"Fail to read write");
const CString kSizeFailed(u"Fail to get EEPRom size");
const CString kWordSizeError(u"Size error, all of the item should be word-size");

class EepromPageTest : public EngineeringPageTest {
protected:
    // A word file in the test's temporary folder, answered to the next file dialog.
    void ChooseFile(const std::string& content)
    {
        std::filesystem::path const path = std::filesystem::path(store.Folder()) / "words.txt";
        std::ofstream(path, std::ios::binary) << content;
        files.answers.push_back(CString::FromUtf8(path.string()));
    }

    // Words of the register file that differ from what the card started with.
    std::vector<std::pair<int, std::uint16_t>> Written() const { return registers->eepromWrites; }
};

struct IndexCase {
    const char16_t* index;
    std::uint8_t word;
};

class EepromReadTest : public EepromPageTest, public ::testing::WithParamInterface<IndexCase> {};

// The index is hexadecimal and only its low 8 bits reach the card.
TEST_P(EepromReadTest, ReadsTheWordAtTheHexIndexAndShowsFourHexDigits)
{
    OpenEeprom();
    ASSERT_TRUE(Type(IDC_INDEX, GetParam().index));
    ASSERT_TRUE(Click(IDC_READ));

    ASSERT_THAT(Sets(ndis::OID_PRIV_EEPROM), SizeIs(1));
    EXPECT_EQ(Sets(ndis::OID_PRIV_EEPROM)[0].data, (Bytes{1, 1, GetParam().word, 0, 0, 0}));
    EXPECT_EQ(Text(IDC_DATA), FormatString(u"%04x", InitialEeprom(GetParam().word)));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Indexes, EepromReadTest,
                         ::testing::Values(IndexCase{u"1A", 26}, IndexCase{u"11A", 26}, IndexCase{u"0x1a", 26},
                                           IndexCase{u"", 0}, IndexCase{u"ff", 255}, IndexCase{u"g1", 0}));

TEST_F(EepromPageTest, SetWritesTheLowSixteenBitsOfTheData)
{
    OpenEeprom();
    ASSERT_TRUE(Type(IDC_INDEX, u"10"));
    ASSERT_TRUE(Type(IDC_DATA, u"12345"));
    ASSERT_TRUE(Click(IDC_SET));

    EXPECT_THAT(card->Requests(), SizeIs(1));
    EXPECT_EQ(Sets(ndis::OID_PRIV_EEPROM)[0].data, (Bytes{0, 1, 0x10, 0, 0x45, 0x23}));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(EepromPageTest, FailedReadsAndWritesSaySo)
{
    OpenEeprom();
    ASSERT_TRUE(Type(IDC_DATA, u"beef"));
    auto const readFault = card->Fail(ndis::OID_PRIV_EEPROM, ndis::NDIS_STATUS_FAILURE, 1, Kind::Query);
    ASSERT_TRUE(Click(IDC_READ));
    EXPECT_EQ(Text(IDC_DATA), CString(u"beef"));
    auto const writeFault = card->Fail(ndis::OID_PRIV_EEPROM, ndis::NDIS_STATUS_FAILURE, 2, Kind::Set);
    ASSERT_TRUE(Click(IDC_SET));

    EXPECT_TRUE(card->Fired(readFault));
    EXPECT_TRUE(card->Fired(writeFault));
    EXPECT_THAT(prompts.texts, ElementsAre(kReadFailed, kWriteFailed));
}

struct DumpCase {
    std::uint16_t bytes;
    std::size_t lines;
    const char16_t* lastLine;
    bool tooLarge;
};

class EepromDumpTest : public EepromPageTest, public ::testing::WithParamInterface<DumpCase> {};

// Four words a line; an odd byte is no word; beyond word 255 nothing can be addressed, and nothing wraps
// round to word 0.
TEST_P(EepromDumpTest, TheDumpHoldsFourWordsALine)
{
    registers->eepromBytes = GetParam().bytes;
    registers->eeprom.resize(512, 0xFFFF);
    OpenEeprom();
    ASSERT_TRUE(Click(IDC_READ_ALL));

    std::vector<std::u16string> const lines = Lines(eeprom.GetOutput());
    ASSERT_THAT(lines, SizeIs(GetParam().lines));
    EXPECT_EQ(lines[0], u"000:\ta000\ta001\ta002\ta003");
    EXPECT_EQ(lines.back(), GetParam().lastLine);
    EXPECT_EQ(Text(IDC_OUTPUT).str(), Upper(eeprom.GetOutput().str()));
    int const words = std::min(GetParam().bytes / 2, 256);
    EXPECT_THAT(Queries(ndis::OID_PRIV_EEPROM), SizeIs(static_cast<std::size_t>(1 + words)));
    if (GetParam().tooLarge)
        EXPECT_THAT(prompts.texts, ElementsAre(CString(CEEPRomAccess::EEPROM_TOO_LARGE)));
    else
        EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, EepromDumpTest,
                         ::testing::Values(DumpCase{256, 32, u"07c:\ta07c\ta07d\ta07e\ta07f", false},
                                           DumpCase{257, 32, u"07c:\ta07c\ta07d\ta07e\ta07f", false},
                                           DumpCase{12, 2, u"004:\ta004\ta005", false},
                                           DumpCase{512, 64, u"0fc:\ta0fc\ta0fd\ta0fe\ta0ff", false},
                                           DumpCase{1024, 64, u"0fc:\ta0fc\ta0fd\ta0fe\ta0ff", true}));

TEST_F(EepromPageTest, TheDumpEndsEveryFullLineWithALineBreakAndTheLastShortOneWithout)
{
    registers->eepromBytes = 12;
    OpenEeprom();
    ASSERT_TRUE(Click(IDC_READ_ALL));
    EXPECT_EQ(eeprom.GetOutput(), CString(u"000:\ta000\ta001\ta002\ta003\r\n004:\ta004\ta005"));
}

TEST_F(EepromPageTest, AFailedSizeQueryReadsNoWord)
{
    OpenEeprom();
    auto const fault = card->Fail(ndis::OID_PRIV_EEPROM, ndis::NDIS_STATUS_FAILURE, 1, Kind::Query);
    ASSERT_TRUE(Click(IDC_READ_ALL));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, ElementsAre(kSizeFailed));
    EXPECT_THAT(Queries(ndis::OID_PRIV_EEPROM), SizeIs(1));
    EXPECT_EQ(cursor.begins, 0);
}

TEST_F(EepromPageTest, AFailedReadDuringTheDumpKeepsThePreviousDumpAndEndsTheWaitCursor)
{
    OpenEeprom();
    ASSERT_TRUE(Click(IDC_READ_ALL));
    CString const before = Text(IDC_OUTPUT);
    card->ClearRequests();
    auto const fault = card->Fail(ndis::OID_PRIV_EEPROM, ndis::NDIS_STATUS_FAILURE, 50, Kind::Query);

    ASSERT_TRUE(Click(IDC_READ_ALL));

    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, ElementsAre(kReadFailed));
    EXPECT_EQ(Text(IDC_OUTPUT), before);
    EXPECT_EQ(cursor.begins, 2);
    EXPECT_EQ(cursor.Depth(), 0);
}

TEST_F(EepromPageTest, FromFileAsksForATextFileThatMustExist)
{
    OpenEeprom();
    files.answers.push_back(std::nullopt);
    ASSERT_TRUE(Click(IDC_FROM_FILE));

    ASSERT_THAT(files.requests, SizeIs(1));
    fw::FileDialogRequest const& request = files.requests[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExtension, CString(u"txt"));
    EXPECT_EQ(request.fileName, CString(u"*.txt"));
    EXPECT_EQ(request.flags, OFN_FILEMUSTEXIST);
    using Filter = std::pair<CString, CString>;
    EXPECT_THAT(request.filters,
                ElementsAre(Filter(u"Text Files (*.txt)", u"*.txt"), Filter(u"All Files (*.*)", u"*.*")));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_EQ(cursor.begins, 0);
}

using Writes = std::vector<std::pair<int, std::uint16_t>>;

struct FileCase {
    const char* name;
    std::string content;
    Writes writes;
    std::vector<CString> messages;
};

class FromFileTest : public EepromPageTest, public ::testing::WithParamInterface<FileCase> {};

// Only the words the file supplied are written, from word 0; the rest of the EEPROM keeps its words.
TEST_P(FromFileTest, WritesTheWordsOfTheFileAndNoOthers)
{
    OpenEeprom();
    ChooseFile(GetParam().content);
    ASSERT_TRUE(Click(IDC_FROM_FILE));

    EXPECT_EQ(Written(), GetParam().writes);
    EXPECT_EQ(prompts.texts, GetParam().messages);
    EXPECT_EQ(cursor.begins, 1);
    EXPECT_EQ(cursor.Depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FromFileTest,
    ::testing::Values(
        FileCase{"CommaAndLineBreak", "1234,ABCD\n", {{0, 0x1234}, {1, 0xABCD}}, {}},
        FileCase{"BlanksTabsAndCarriageReturns",
                 " 00ff\t0x1a\r\n\r\nbeef  ",
                 {{0, 0x00FF}, {1, 0x001A}, {2, 0xBEEF}},
                 {}},
        FileCase{"AThreeCharacterToken", "1234 abcd 123 5678", {{0, 0x1234}, {1, 0xABCD}}, {kWordSizeError}},
        FileCase{"AFourCharacterTokenWithoutANumber", "zz12,0001", {{0, 0}, {1, 1}}, {}},
        FileCase{"AByteOrderMark",
                 "\xEF\xBB\xBF"
                 "1234,5678",
                 {},
                 {}},
        FileCase{"ALongFirstToken", "12345", {}, {kWordSizeError}}, FileCase{"NoWordAtAll", " \r\n", {}, {}}),
    [](const ::testing::TestParamInfo<FileCase>& tested) { return std::string(tested.param.name); });

// Only a regular file is read: a named pipe is refused at once instead of waiting for a writer.
TEST_F(EepromPageTest, AFileThatCannotBeOpenedOrIsNoRegularFileIsReportedAndWritesNothing)
{
    OpenEeprom();
    std::string const folder = store.Folder();
    ASSERT_EQ(::mkfifo((folder + "/pipe.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "/folder.txt");
    for (std::string const name : {"missing.txt", "pipe.txt", "folder.txt"}) {
        SCOPED_TRACE(name);
        prompts.texts.clear();
        std::string path = folder;
        path += "/";
        path += name;
        files.answers.push_back(CString::FromUtf8(path));
        ASSERT_TRUE(Click(IDC_FROM_FILE));

        EXPECT_THAT(card->Requests(), IsEmpty());
        EXPECT_THAT(prompts.texts, ElementsAre(FormatString(CEEPRomAccess::FILE_NOT_OPENED, CString::FromUtf8(path))));
        EXPECT_EQ(cursor.Depth(), 0);
    }
}

TEST_F(EepromPageTest, AFileLargerThan64KiBIsRefusedAndWritesNothing)
{
    OpenEeprom();
    std::string content;
    while (content.size() <= 64 * 1024)
        content += "1234 ";
    ChooseFile(content);
    ASSERT_TRUE(Click(IDC_FROM_FILE));

    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_THAT(prompts.texts, ElementsAre(CString(CEEPRomAccess::FILE_TOO_LARGE)));
    EXPECT_EQ(cursor.Depth(), 0);
}

std::string WordsFile(int count)
{
    std::string content;
    for (int i = 0; i < count; ++i)
        content += std::string(FormatString(u"%04x ", 0x1000 + i).ToUtf8());
    return content;
}

CString NotWritten(int written, int eepromWords)
{
    return FormatString(CEEPRomAccess::WORDS_NOT_WRITTEN, written, eepromWords);
}

struct ManyWordsCase {
    int fileWords;
    std::uint16_t eepromBytes;
    int written;
    std::vector<CString> messages;
};

class ManyWordsTest : public EepromPageTest, public ::testing::WithParamInterface<ManyWordsCase> {};

// Words are written from 0 up, each once, as far as both the file and the EEPROM reach and never past
// word 255.
TEST_P(ManyWordsTest, WritesAsFarAsTheFileAndTheEepromReachAndNeverPastWord255)
{
    registers->eepromBytes = GetParam().eepromBytes;
    OpenEeprom();
    ChooseFile(WordsFile(GetParam().fileWords));
    ASSERT_TRUE(Click(IDC_FROM_FILE));

    Writes const writes = Written();
    ASSERT_THAT(writes, SizeIs(static_cast<std::size_t>(GetParam().written)));
    for (int i = 0; i < GetParam().written; ++i)
        EXPECT_EQ(writes[static_cast<std::size_t>(i)], std::make_pair(i, static_cast<std::uint16_t>(0x1000 + i)));
    EXPECT_EQ(prompts.texts, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ManyWordsTest,
    ::testing::Values(ManyWordsCase{3, 256, 3, {}}, ManyWordsCase{256, 512, 256, {}},
                      ManyWordsCase{200, 256, 128, {NotWritten(128, 128)}},
                      ManyWordsCase{300, 512, 256, {NotWritten(256, 256)}},
                      ManyWordsCase{600, 512, 256, {NotWritten(256, 256)}},
                      ManyWordsCase{300, 256, 128, {NotWritten(128, 128)}},
                      ManyWordsCase{256, 1024, 256, {CString(CEEPRomAccess::EEPROM_TOO_LARGE)}},
                      ManyWordsCase{300, 1024, 256, {CString(CEEPRomAccess::EEPROM_TOO_LARGE), NotWritten(256, 256)}}));

TEST_F(EepromPageTest, AFailedWriteStopsTheFileLoadAndKeepsTheWordsBefore)
{
    OpenEeprom();
    ChooseFile("1111 2222 3333 4444");
    // The size query's own set comes first: the fourth set writes word 2.
    auto const fault = card->Fail(ndis::OID_PRIV_EEPROM, ndis::NDIS_STATUS_FAILURE, 4, Kind::Set);
    ASSERT_TRUE(Click(IDC_FROM_FILE));

    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Written(), (Writes{{0, 0x1111}, {1, 0x2222}}));
    EXPECT_THAT(prompts.texts, ElementsAre(kWriteFailed));
    EXPECT_EQ(cursor.Depth(), 0);
}

TEST_F(EepromPageTest, AFailedSizeQueryAfterTheFileWritesNothing)
{
    OpenEeprom();
    ChooseFile("1111 2222");
    auto const fault = card->Fail(ndis::OID_PRIV_EEPROM, ndis::NDIS_STATUS_FAILURE, 1, Kind::Query);
    ASSERT_TRUE(Click(IDC_FROM_FILE));

    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(Written(), IsEmpty());
    EXPECT_THAT(prompts.texts, ElementsAre(kSizeFailed));
    EXPECT_EQ(cursor.Depth(), 0);
}

TEST_F(EepromPageTest, WithoutAnAdapterTheFileIsReadButNothingWritten)
{
    OpenEeprom(false);
    ChooseFile("1234 123");
    ASSERT_TRUE(Click(IDC_FROM_FILE));
    ASSERT_TRUE(Click(IDC_READ_ALL));
    ASSERT_TRUE(Click(IDC_READ));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_THAT(prompts.texts, ElementsAre(kWordSizeError));
}

} // namespace
} // namespace test
