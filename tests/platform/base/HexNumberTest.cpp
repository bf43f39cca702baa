// Hexadecimal numbers as the engineering pages' boxes and the EEPROM word files spell them.
#include "platform/base/HexNumber.h"

#include <gtest/gtest.h>

#include <string_view>

namespace test {
namespace {

struct HexCase {
    const char16_t* text;
    DWORD value;
};

class HexNumberTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexNumberTest, ReadsTheLeadingHexNumber)
{
    EXPECT_EQ(base::ParseHexNumber(std::u16string_view(GetParam().text)), GetParam().value);
}

// Reading stops at the first character that is no hex digit, so "12g4" gives 0x12, and text
// without a leading number gives 0. A minus wraps modulo 2^32: -0x10 becomes 0xFFFFFFF0. Of nine
// digits the low 32 bits stay, which drops the first digit. In "- 5" the blank after the sign ends
// the number before any digit.
INSTANTIATE_TEST_SUITE_P(Texts, HexNumberTest,
                         ::testing::Values(HexCase{u"10", 0x10}, HexCase{u"1ff", 0x1FF}, HexCase{u"0x1A", 0x1A},
                                           HexCase{u"0X1a", 0x1A}, HexCase{u"  \t 2f4", 0x2F4}, HexCase{u"+ff", 0xFF},
                                           HexCase{u"-1", 0xFFFFFFFF}, HexCase{u"-0x10", 0xFFFFFFF0},
                                           HexCase{u"12g4", 0x12}, HexCase{u"abc", 0xABC}, HexCase{u"xyz", 0},
                                           HexCase{u"", 0}, HexCase{u"0x", 0}, HexCase{u"0xg", 0}, HexCase{u"- 5", 0},
                                           HexCase{u"ffffffff", 0xFFFFFFFF}, HexCase{u"123456789", 0x23456789}));

} // namespace
} // namespace test
