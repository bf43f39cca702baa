// CString formatting (the printf subset the system uses) and the code page 1252 conversions.
#include "platform/win/CString.h"
#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs FormatString through a table of calls with their expected texts, and checks the code page
// 1252 conversions on chosen characters and on all 256 byte values. Each table row wraps its call
// in a lambda, because the argument lists differ in number and type; the loop then runs the row
// and compares the UTF-16 result. The tests share no state.
struct FormatCase {
    const char* what;
    std::function<CString()> format;
    std::u16string expected;
};

TEST(CStringFormat, ProducesWhatTheCRuntimeWould)
{
    // An unsigned argument under %d must be read as signed 32 bits, so 0xFFFFFFFF prints -1; the
    // reverse row turns -1 under %u into 4294967295.
    const DWORD allOnes = 0xFFFFFFFF;
    // A BYTE has to print as a number, not as the character 0x0A (a line feed).
    const BYTE macByte = 0x0A;
    const FormatCase cases[] = {
        {"%d", [] { return FormatString(u"%d", 42); }, u"42"},
        {"%d negative", [] { return FormatString(u"%d", -5); }, u"-5"},
        {"%d of 0xFFFFFFFF", [&] { return FormatString(u"%d", allOnes); }, u"-1"},
        {"%u", [] { return FormatString(u"%u", 4000000000u); }, u"4000000000"},
        {"%u of -1", [] { return FormatString(u"%u", -1); }, u"4294967295"},
        {"%02X", [&] { return FormatString(u"%02X", macByte); }, u"0A"},
        {"%02x", [] { return FormatString(u"%02x", 0xAB); }, u"ab"},
        {"%04x", [] { return FormatString(u"%04x", 0x1F); }, u"001f"},
        {"%08x", [] { return FormatString(u"%08x", 0xDEADBEEFu); }, u"deadbeef"},
        {"%x of -1", [] { return FormatString(u"%x", -1); }, u"ffffffff"},
        {"%s", [] { return FormatString(u"Connected: %s", CString(u"00-0B-6B-11-22-33")); },
         u"Connected: 00-0B-6B-11-22-33"},
        {"%8.2f", [] { return FormatString(u"%8.2f", 3.14159); }, u"    3.14"},
        {"%.0f", [] { return FormatString(u"%.0f", 2.6); }, u"3"},
        {"%%", [] { return FormatString(u"%d%%", 99); }, u"99%"},
        {"%-4d", [] { return FormatString(u"%-4d|", 7); }, u"7   |"},
        {"%5s", [] { return FormatString(u"%5s", u"ab"); }, u"   ab"},
        {"MAC", [] { return FormatString(u"%02X-%02X", 0, 0xFF); }, u"00-FF"},
        {"missing argument", [] { return FormatString(u"[%d][%s]"); }, u"[0][]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.format().str(), c.expected);
    }
}

TEST(CodePage1252, EuroAndTheOtherHighBytesMapBothWays)
{
    // 0x80 to 0x9F is where code page 1252 departs from Latin-1, so widening the byte would give
    // U+0080 here instead of U+20AC.
    const std::uint8_t euro = 0x80;
    EXPECT_EQ(win::Cp1252ToUtf16(std::span(&euro, 1)).str(), u"\u20AC");
    const std::uint8_t yDiaeresis = 0x9F;
    EXPECT_EQ(win::Cp1252ToUtf16(std::span(&yDiaeresis, 1)).str(), u"\u0178");
    EXPECT_EQ(win::Utf16ToCp1252(CString(u"\u20AC\u00E9")), std::string("\x80\xE9"));
    // A character without a 1252 byte becomes a question mark.
    EXPECT_EQ(win::Utf16ToCp1252(CString(u"\u4E2D")), "?");
}

TEST(CodePage1252, EveryByteSurvivesARoundTrip)
{
    // The set includes byte 0, so neither conversion may stop at a zero.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::string back = win::Utf16ToCp1252(win::Cp1252ToUtf16(all));
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end()), all);
}

} // namespace
