#include "readings/DriverVersionText.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

struct ScanCase {
    const char16_t* text;
    std::optional<std::array<int, 4>> numbers;
};

class VersionScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(VersionScanTest, ReadsFourDotSeparatedNumbersAsTheCRuntimeDoes)
{
    EXPECT_EQ(readings::ScanVersionNumbers(GetParam().text), GetParam().numbers);
}

using Numbers = std::array<int, 4>;

INSTANTIATE_TEST_SUITE_P(Texts, VersionScanTest,
                         ::testing::Values(ScanCase{u"1.2.3.45", Numbers{1, 2, 3, 45}},
                                           ScanCase{u"10.20.300.12345", Numbers{10, 20, 300, 12345}},
                                           ScanCase{u" 1. 2.\t3. 4", Numbers{1, 2, 3, 4}}, // blanks before a number
                                           ScanCase{u"+1.-2.3.4", Numbers{1, -2, 3, 4}},   // signs
                                           ScanCase{u"1.2.3.4.5", Numbers{1, 2, 3, 4}},    // the rest is ignored
                                           ScanCase{u"1.2.3.4 beta", Numbers{1, 2, 3, 4}},
                                           ScanCase{u"2147483647.0.0.-2147483648",
                                                    Numbers{2147483647, 0, 0, -2147483647 - 1}},
                                           ScanCase{u"1 .2.3.4", std::nullopt}, // no blank before a dot
                                           ScanCase{u"1.2.3", std::nullopt}, ScanCase{u"1.2.3.", std::nullopt},
                                           ScanCase{u"1..2.3.4", std::nullopt}, ScanCase{u"v1.2.3.4", std::nullopt},
                                           ScanCase{u"2147483648.0.0.0", std::nullopt}, // beyond an int
                                           ScanCase{u"99999999999999999999.1.1.1", std::nullopt},
                                           ScanCase{u"", std::nullopt}, ScanCase{u"-", std::nullopt}));

TEST(DriverVersionText, FourNumbersGetTheirMinimumWidths)
{
    EXPECT_EQ(readings::FormatDriverVersion(CString(u"1.2.3.45")), CString(u"1.02.03.0045"));
    EXPECT_EQ(readings::FormatDriverVersion(CString(u"10.20.300.12345")), CString(u"10.20.300.12345"));
    EXPECT_EQ(readings::FormatDriverVersion(CString(u"0.0.0.0")), CString(u"0.00.00.0000"));
}

TEST(DriverVersionText, ATextWithoutFourNumbersIsShownAsStored)
{
    for (const char16_t* stored : {u"1.2.3", u"2.1", u"beta", u"", u"1.2.x.4"})
        EXPECT_EQ(readings::FormatDriverVersion(CString(stored)), CString(stored));
}

} // namespace
