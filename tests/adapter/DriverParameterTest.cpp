// The driver-parameter store: how values are written (text sizes, the one number) and read back (8-bit
// text, the 260-byte limit), and which failures are shown.
#include "adapter/CWlanAdapter.h"

#include "platform/win/Prompt.h"
#include "platform/win/Registry.h"
#include "tests/support/TempStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;
using test::TempStore;

Bytes Utf16WithNull(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

class DriverParameterTest : public ::testing::Test {
protected:
    static std::optional<test::StoredValue> Stored(const char16_t* name)
    {
        return TempStore::Read(CWlanAdapter::PARAMETER_KEY, name);
    }

    TempStore store;
    win::PromptRecorder prompts;
    CWlanAdapter adapter;
};

struct StringCase {
    const char16_t* name;
    std::u16string text;
    std::size_t storedBytes;
};

class StoredString : public DriverParameterTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StoredString, IsTheTextWithItsNullAndReadsBack)
{
    adapter.WriteParameter(CString(GetParam().name), CString(GetParam().text), FALSE);
    const auto value = Stored(GetParam().name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, REG_SZ);
    EXPECT_EQ(value->data.size(), GetParam().storedBytes);
    EXPECT_EQ(value->data, Utf16WithNull(GetParam().text));

    CString back(u"before");
    EXPECT_TRUE(adapter.ReadParameter(CString(GetParam().name), &back, FALSE));
    EXPECT_EQ(back, CString(GetParam().text));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredString,
                         ::testing::Values(StringCase{u"Rate", u"15", 6}, StringCase{u"RtsThreshold", u"2347", 10},
                                           StringCase{u"RxAntennaNumber", u"-1", 6}, StringCase{u"Ssid", u"", 2},
                                           StringCase{u"Ssid", u"Caf\u00e9 net", 18},
                                           // The longest text that still fits the 260-byte read buffer.
                                           StringCase{u"Ssid", std::u16string(129, u'x'), 260}));

TEST_F(DriverParameterTest, ATextLongerThan259CharactersIsCut)
{
    adapter.WriteParameter(CString(u"Ssid"), CString(std::u16string(300, u'y')), FALSE);
    const auto value = Stored(u"Ssid");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data, Utf16WithNull(std::u16string(259, u'y')));
}

TEST_F(DriverParameterTest, AValueTooLongForTheReadBufferCannotBeRead)
{
    ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"Ssid", std::u16string(130, u'z')));
    CString value(u"keep");
    EXPECT_FALSE(adapter.ReadParameter(CString(u"Ssid"), &value, TRUE));
    EXPECT_EQ(value, CString(u"keep"));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"registry of the item named 'Ssid' can't be read")));
}

TEST_F(DriverParameterTest, AMissingValueWithoutMessagesLeavesTheTextAndShowsNothing)
{
    adapter.WriteParameter(CString(u"Rate"), CString(u"15"), FALSE);
    CString value(u"keep");
    EXPECT_FALSE(adapter.ReadParameter(CString(u"PowerMode"), &value, FALSE));
    EXPECT_EQ(value, CString(u"keep"));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(DriverParameterTest, AMissingKeyWithMessagesShowsTheReadError)
{
    CString value(u"keep");
    EXPECT_FALSE(adapter.ReadParameter(CString(u"Channel"), &value, TRUE));
    EXPECT_EQ(value, CString(u"keep"));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"registry of the item named 'Channel' can't be read")));
}

struct NarrowCase {
    const char* name;
    Bytes stored;
    DWORD type;
    std::u16string expected;
};

class StoredTextIsEightBit : public DriverParameterTest, public ::testing::WithParamInterface<NarrowCase> {};

TEST_P(StoredTextIsEightBit, OnlyTheLowByteOfEachUnitCounts)
{
    ASSERT_TRUE(TempStore::Write(CWlanAdapter::PARAMETER_KEY, u"Ssid", GetParam().type, GetParam().stored));
    CString value;
    EXPECT_TRUE(adapter.ReadParameter(CString(u"Ssid"), &value, FALSE));
    EXPECT_EQ(value, CString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTextIsEightBit,
    ::testing::Values(NarrowCase{"HighByteDropped", {'A', 0, 0x42, 0x01, 'C', 0, 0, 0}, REG_SZ, u"ABC"},
                      NarrowCase{"EndsAtFirstZeroLowByte", {'A', 0, 0x00, 0x01, 'C', 0, 0, 0}, REG_SZ, u"A"},
                      NarrowCase{"Cp1252Bytes", {0x80, 0, 0xE9, 0, 0, 0}, REG_SZ, u"\u20ac\u00e9"},
                      NarrowCase{"NoTerminatingNull", {'h', 0, 'i', 0}, REG_SZ, u"hi"},
                      NarrowCase{"OddLength", {'h', 0, 'i'}, REG_BINARY, u"hi"}, NarrowCase{"Empty", {}, REG_SZ, u""},
                      NarrowCase{"NumberValue", {0x31, 0x00, 0x32, 0x00}, REG_DWORD, u"12"}),
    [](const auto& p) { return std::string(p.param.name); });

struct NumberCase {
    const char* name;
    std::u16string text;
    std::uint32_t stored;
};

class DebugModuleNumber : public DriverParameterTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DebugModuleNumber, IsStoredAsAThirtyTwoBitNumber)
{
    adapter.WriteParameter(CString(u"DebugModule"), CString(GetParam().text), FALSE);
    const auto value = Stored(u"DebugModule");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, REG_DWORD);
    const std::uint32_t n = GetParam().stored;
    EXPECT_EQ(value->data,
              (Bytes{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                     static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}));
}

INSTANTIATE_TEST_SUITE_P(Texts, DebugModuleNumber,
                         ::testing::Values(NumberCase{"Plain", u"42", 42}, NumberCase{"Blanks", u" \t 42", 42},
                                           NumberCase{"Negative", u"-12", 0xFFFFFFF4}, NumberCase{"Plus", u"+7", 7},
                                           NumberCase{"TrailingText", u"0x1F", 0},
                                           NumberCase{"DigitsThenText", u"123abc", 123},
                                           NumberCase{"NoDigits", u"abc", 0}, NumberCase{"Empty", u"", 0},
                                           NumberCase{"Largest", u"2147483647", 0x7FFFFFFF},
                                           NumberCase{"Smallest", u"-2147483648", 0x80000000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DriverParameterTest, OtherNumericNamesStayText)
{
    adapter.WriteParameter(CString(u"CCXFlags"), CString(u"12"), FALSE);
    const auto value = Stored(u"CCXFlags");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, REG_SZ);
    EXPECT_EQ(value->data, Utf16WithNull(u"12"));
}

TEST_F(DriverParameterTest, AFailedWriteIsShownOnlyWhenAskedFor)
{
    // A store whose folder is a plain file cannot be opened.
    const std::string blocker = store.Folder() + "/blocker";
    std::ofstream(blocker) << "x";
    win::CloseRegistry();
    win::SetRegistryPath(blocker + "/registry.db");

    adapter.WriteParameter(CString(u"Rate"), CString(u"15"), FALSE);
    EXPECT_THAT(prompts.texts, IsEmpty());

    adapter.WriteParameter(CString(u"BssType"), CString(u"1"), TRUE);
    ASSERT_EQ(prompts.texts.size(), 1u);
    const std::u16string shown = prompts.texts[0].str();
    EXPECT_EQ(shown.rfind(u"registry BssType can't be set, code:", 0), 0u);
    EXPECT_NE(shown, u"registry BssType can't be set, code:0");
}

TEST_F(DriverParameterTest, WritingCreatesTheDriverKeyInAnEmptyStore)
{
    ASSERT_FALSE(Stored(u"Rate").has_value());
    adapter.WriteParameter(CString(u"Rate"), CString(u"8"), TRUE);
    EXPECT_THAT(prompts.texts, IsEmpty());
    ASSERT_TRUE(Stored(u"Rate").has_value());
}

} // namespace
