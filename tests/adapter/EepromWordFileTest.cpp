// The EEPROM word file: the parse of a file's text, and LoadWordsFromFile on real files.
#include "adapter/EepromWordFile.h"
#include "adapter/EepromOperations.h"
#include "platform/win/Paths.h"
#include "platform/win/Prompt.h"
#include "tests/support/TempStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<WORD> words;
    bool sizeError;
};

class ParseWordsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseWordsTest, TakesFourCharacterTokensUpToTheFirstOfAnotherLength)
{
    std::array<WORD, 8> buffer{};
    std::string const& text = GetParam().text;
    adapter::WordParse const parse = adapter::ParseWords(std::span(reinterpret_cast<const BYTE*>(text.data()),
                                                                   text.size()),
                                                         buffer);

    EXPECT_EQ(std::vector<WORD>(buffer.begin(), buffer.begin() + parse.count), GetParam().words);
    EXPECT_EQ(parse.sizeError, GetParam().sizeError);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseWordsTest,
    ::testing::Values(ParseCase{"CommaAndLineBreak", "1234,ABCD\n", {0x1234, 0xABCD}, false},
                      ParseCase{"RunsOfSeparators", ",,\r\n 0001 \t,\t0002\r\n", {1, 2}, false},
                      ParseCase{"ThreeCharacterToken", "1234 abcd 123 5678", {0x1234, 0xABCD}, true},
                      ParseCase{"FiveCharacterToken", "1234 12345", {0x1234}, true},
                      ParseCase{"ByteOrderMark",
                                "\xEF\xBB\xBF"
                                "1234",
                                {},
                                false},
                      ParseCase{"BraceEndsQuietly", "1234 {5678}", {0x1234}, false},
                      ParseCase{"BelowBraceIsASizeError", "1234 zz", {0x1234}, true},
                      ParseCase{"DumpLabelIsAWord", "000:\t1234", {0x0000, 0x1234}, false},
                      ParseCase{"SignAndPrefix", "-001 0x1f +0ab", {0xFFFF, 0x1F, 0xAB}, false},
                      ParseCase{"NoNumber", "wxyz", {0}, false}, ParseCase{"Empty", "", {}, false},
                      ParseCase{"OnlySeparators", " ,\r\n\t", {}, false},
                      ParseCase{"ANulByteIsNoSeparator",
                                std::string("12\0"
                                            "4",
                                            4),
                                {0x12},
                                false}),
    [](const ::testing::TestParamInfo<ParseCase>& tested) { return std::string(tested.param.name); });

TEST(ParseWordsTest, StopsWhenTheBufferIsFull)
{
    std::array<WORD, 2> buffer{};
    std::string const text = "1111 2222 3333 4444";
    adapter::WordParse const parse = adapter::ParseWords(std::span(reinterpret_cast<const BYTE*>(text.data()),
                                                                   text.size()),
                                                         buffer);
    EXPECT_EQ(parse.count, 2);
    EXPECT_FALSE(parse.sizeError);
    EXPECT_THAT(buffer, ElementsAre(0x1111, 0x2222));
}

class LoadWordsFromFileTest : public ::testing::Test {
protected:
    CString Write(const std::string& content)
    {
        std::filesystem::path const path = std::filesystem::path(store.Folder()) / "words.txt";
        std::ofstream(path, std::ios::binary) << content;
        return CString::FromUtf8(path.string());
    }

    TempStore store;
    win::PromptRecorder prompts;
    std::array<WORD, adapter::WORD_BUFFER_ENTRIES> buffer{};
    int count = -1;
};

TEST_F(LoadWordsFromFileTest, LoadsTheWordsOfAFile)
{
    EXPECT_TRUE(adapter::LoadWordsFromFile(Write("1234,ABCD\n"), buffer, &count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[0], 0x1234);
    EXPECT_EQ(buffer[1], 0xABCD);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(LoadWordsFromFileTest, ATokenOfTheWrongSizeIsReportedAndTheWordsBeforeItKept)
{
    EXPECT_TRUE(adapter::LoadWordsFromFile(Write("1234 abcd 123 5678"), buffer, &count));
    EXPECT_EQ(count, 2);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Size error, all of the item should be word-size")));
}

// The handheld's own paths begin with a backslash and lie under its root folder.
TEST_F(LoadWordsFromFileTest, AHandheldPathIsReadUnderTheHandheldRoot)
{
    std::filesystem::create_directories(std::filesystem::path(store.Folder()) / "My Documents");
    std::ofstream(std::filesystem::path(store.Folder()) / "My Documents" / "eeprom.txt") << "beef";
    win::SetHandheldRootFolder(store.Folder());
    BOOL const loaded = adapter::LoadWordsFromFile(u"\\My Documents\\eeprom.txt", buffer, &count);
    win::SetHandheldRootFolder({});

    EXPECT_TRUE(loaded);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buffer[0], 0xBEEF);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(LoadWordsFromFileTest, AFileOfMoreWordsThanTheBufferFillsTheBufferOnly)
{
    std::string content;
    for (int i = 0; i < 700; ++i)
        content += "abcd\n";
    EXPECT_TRUE(adapter::LoadWordsFromFile(Write(content), buffer, &count));
    EXPECT_EQ(count, adapter::WORD_BUFFER_ENTRIES);
    EXPECT_EQ(buffer.back(), 0xABCD);
}

TEST_F(LoadWordsFromFileTest, AFileOfExactly64KiBIsRead)
{
    std::string content(64 * 1024, ' ');
    content.replace(0, 4, "4321");
    EXPECT_TRUE(adapter::LoadWordsFromFile(Write(content), buffer, &count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buffer[0], 0x4321);
}

struct FailureCase {
    const char* name;
    bool folder;
    const char16_t* message;
};

class LoadFailureTest : public LoadWordsFromFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, AFileThatCannotBeReadIsReportedAndGivesNoWord)
{
    CString const path = GetParam().folder ? CString::FromUtf8(store.Folder())
                                           : CString::FromUtf8(store.Folder() + "/missing.txt");
    EXPECT_FALSE(adapter::LoadWordsFromFile(path, buffer, &count));
    EXPECT_EQ(count, 0);
    EXPECT_THAT(prompts.texts, ElementsAre(FormatString(GetParam().message, path)));
}

INSTANTIATE_TEST_SUITE_P(Paths, LoadFailureTest,
                         ::testing::Values(FailureCase{"Missing", false, adapter::FILE_NOT_OPENED},
                                           FailureCase{"Folder", true, adapter::FILE_NOT_OPENED}),
                         [](const ::testing::TestParamInfo<FailureCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(LoadWordsFromFileTest, AFileLargerThan64KiBIsRefused)
{
    std::string content(64 * 1024 + 1, ' ');
    content.replace(0, 4, "4321");
    EXPECT_FALSE(adapter::LoadWordsFromFile(Write(content), buffer, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_THAT(prompts.texts, ElementsAre(CString(adapter::FILE_TOO_LARGE)));
}

} // namespace
} // namespace test
