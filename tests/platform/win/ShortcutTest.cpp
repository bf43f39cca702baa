/*
 * Feeds raw shortcut bytes to win::ParseShortcut and compares the command it returns, or its
 * refusal, with a table. Each case pairs the input with an optional: a value means that text must
 * come back, nullopt means the bytes must be refused. The single parameterized test runs once for
 * each case.
 */
#include "platform/win/Shortcut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShortcutCase {
    std::string bytes;
    std::optional<std::u16string> command;
};

void PrintTo(const ShortcutCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.bytes).substr(0, 60));
}

class ParseShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ParseShortcutTest, ReadsTheCommandOrRefuses)
{
    const std::string& bytes = GetParam().bytes;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The length is passed explicitly, so null bytes inside a case reach the parser.
    const std::optional<CString> command = win::ParseShortcut(std::span(data, bytes.size()));
    // Past this check both optionals agree, so the expected one also holds a value wherever the
    // command does.
    ASSERT_EQ(command.has_value(), GetParam().command.has_value()) << bytes;
    if (command) {
        EXPECT_EQ(command->str(), *GetParam().command) << bytes;
    }
}

// In the second case, 27 counts the quoted path (24) and " -x" (3), stopping before the line
// break.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseShortcutTest,
    ::testing::Values(ShortcutCase{"17#\\Windows\\net.exe", u"\\Windows\\net.exe"},
                      ShortcutCase{"27#\"\\Program Files\\a b.exe\" -x\r\n", u"\"\\Program Files\\a b.exe\" -x"},
                      ShortcutCase{"3#abcdef", u"abc"},                // the count governs a longer command
                      ShortcutCase{"40#short", u"short"},              // a shorter one is taken as it is
                      ShortcutCase{"5#ab\ncd", u"ab"},                 // only the first line counts
                      ShortcutCase{"9#caf\xE9.exe", u"caf\u00E9.exe"}, // 8-bit text of the handheld
                      ShortcutCase{"", std::nullopt}, ShortcutCase{"#cmd", std::nullopt},
                      ShortcutCase{"0#cmd", std::nullopt}, ShortcutCase{"12345#cmd", std::nullopt},
                      ShortcutCase{"12 cmd", std::nullopt}, ShortcutCase{"5#   ", std::nullopt},
                      ShortcutCase{"7", std::nullopt},
                      ShortcutCase{std::string("L\0\0\0\x01\x14\x02\0", 8),
                                   std::nullopt}, // a binary shortcut of the desktop
                      ShortcutCase{"4#" + std::string(win::kMaxShortcutBytes, 'x'), std::nullopt}));

} // namespace
