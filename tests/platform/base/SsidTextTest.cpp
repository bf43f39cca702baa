/*
 * Checks the conversion of SSID bytes to shown text and back. SsidText reads valid UTF-8 as UTF-8
 * and other bytes as code page 1252, so two different byte strings can give the same text.
 * SsidBytes therefore depends on what SsidText showed earlier in the process, and encodes the text
 * itself when it was not shown before.
 */
#include "platform/base/SsidText.h"

#include <gtest/gtest.h>

namespace {

struct SsidCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

class SsidTextTest : public testing::TestWithParam<SsidCase> {};

// The span points into s without copying, so it must not outlive the string; a temporary lasts
// until the end of the calling statement.
std::span<const std::uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST_P(SsidTextTest, ShowsUtf8AsUtf8AndAnythingElseAsCodePage1252)
{
    EXPECT_EQ(base::SsidText(Bytes(GetParam().bytes)).view(), GetParam().text);
}

TEST_P(SsidTextTest, ShownTextTurnsBackIntoItsBytes)
{
    // Showing the bytes first is what makes the way back exact: "Caf\xE9" and "Caf\xC3\xA9" both
    // show as the same four characters.
    const CString text = base::SsidText(Bytes(GetParam().bytes));
    EXPECT_EQ(base::SsidBytes(text), GetParam().bytes);
}

// Malformed UTF-8 falls back as a whole, byte by byte: the cut-off E2 82 becomes U+00E2 and
// U+201A. Overlong forms, surrogates and values above U+10FFFF count as malformed too.
INSTANTIATE_TEST_SUITE_P(Cases, SsidTextTest,
                         testing::Values(SsidCase{"Ascii", "home-net", u"home-net"}, SsidCase{"Empty", "", u""},
                                         SsidCase{"Utf8TwoByte", "Caf\xC3\xA9", u"Caf\u00E9"},
                                         SsidCase{"Utf8ThreeByte", "\xE2\x82\xAC-\xE6\x9D\xB1", u"\u20AC-\u6771"},
                                         SsidCase{"Utf8FourByte", "\xF0\x9F\x93\xB6", u"\U0001F4F6"},
                                         SsidCase{"Cp1252Latin", "Caf\xE9", u"Caf\u00E9"},
                                         SsidCase{"Cp1252Euro", "\x80uro", u"\u20ACuro"},
                                         SsidCase{"Cp1252LooksLikeUtf8Lead", "\xC3(", u"\u00C3("},
                                         SsidCase{"OverlongSlash", "\xC0\xAF", u"\u00C0\u00AF"},
                                         SsidCase{"Surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
                                         SsidCase{"TruncatedSequence", "ab\xE2\x82", u"ab\u00E2\u201A"},
                                         SsidCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
                                         SsidCase{"LoneContinuation", "\x80", u"\u20AC"},
                                         SsidCase{"UndefinedCp1252Byte", "a\x81", u"a\u0081"}),
                         [](const testing::TestParamInfo<SsidCase>& c) { return c.param.name; });

TEST(SsidBytesTest, TypedTextIsCodePage1252WhereItFitsElseUtf8)
{
    EXPECT_EQ(base::SsidBytes(CString(u"never-shown-\u00E9")), "never-shown-\xE9");
    EXPECT_EQ(base::SsidBytes(CString(u"never-shown-\u6771")), "never-shown-\xE6\x9D\xB1");
}

TEST(SsidBytesTest, TheLastShownOfTwoLookAlikesWins)
{
    base::SsidText(Bytes("Lookalike-\xE9"));
    base::SsidText(Bytes("Lookalike-\xC3\xA9"));
    EXPECT_EQ(base::SsidBytes(CString(u"Lookalike-\u00E9")), "Lookalike-\xC3\xA9");
}

} // namespace
