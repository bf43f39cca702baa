#include "tools/ceappmgr/AppManagerIni.h"
#include "tools/ceappmgr/IniFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(IniFileTest, ReadsSectionsAndValuesAsTheDesktopWritesThem)
{
    // The text packs the tolerated oddities into one input: a byte order mark, CRLF line ends,
    // both comment signs, a blank line, and a last line without a line end.
    const base::Result<ceappmgr::IniFile> parsed = ceappmgr::ParseIni("\xEF\xBB\xBF; a package\r\n"
                                                                      "[CEAppManager]\r\n"
                                                                      "Version = 1.0\r\n"
                                                                      "\r\n"
                                                                      "# another comment\r\n"
                                                                      "[Other]\r\n"
                                                                      "  Description = \"quoted, with blanks \"  \r\n"
                                                                      "Empty =\r\n"
                                                                      "Key = first\r\n"
                                                                      "KEY = second");
    ASSERT_TRUE(parsed.ok()) << parsed.error().Message();
    ASSERT_EQ(parsed.value().sections.size(), 2u);
    const ceappmgr::IniSection* other = parsed.value().Find("other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->line, 6);
    // The blanks outside the quotes go and the one inside stays, because trimming comes before
    // unquoting and is not repeated after it.
    EXPECT_EQ(other->Find("description")->value, "quoted, with blanks ");
    EXPECT_EQ(other->Find("Empty")->value, "");
    // Key and KEY are the same key to Find, which returns the earlier entry; the later one does
    // not replace it.
    EXPECT_EQ(other->Find("key")->value, "first");
    EXPECT_EQ(parsed.value().Find("CEAPPMANAGER")->Find("Version")->value, "1.0");
    EXPECT_EQ(parsed.value().Find("Missing"), nullptr);
}

struct BadIni {
    std::string text;
    int line;
    const char* message;
};

// GoogleTest finds this by its name and uses it to print the parameter. Only the message is shown,
// at most 60 characters of it, since some of the texts run to kilobytes.
void PrintTo(const BadIni& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.message).substr(0, 60));
}

class BadIniTest : public ::testing::TestWithParam<BadIni> {};

TEST_P(BadIniTest, NamesTheLineAndTheFault)
{
    // The text goes in as a std::string, whose length travels with it, so the case with a null
    // byte reaches the parser whole.
    const base::Result<ceappmgr::IniFile> parsed = ceappmgr::ParseIni(GetParam().text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().line, GetParam().line);
    EXPECT_THAT(parsed.error().problem, HasSubstr(GetParam().message));
}

std::string ManySections(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "[S" + std::to_string(i) + "]\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadIniTest,
    ::testing::Values(BadIni{"Version = 1\n", 1, "before the first [Section]"},
                      BadIni{"[A]\njust words\n", 2, "key=value"}, BadIni{"[A]\n= value\n", 2, "without a key"},
                      BadIni{"[A\n", 1, "']'"}, BadIni{"[ ]\n", 1, "empty section name"},
                      BadIni{"[A] x\n", 1, "after the section name"},
                      BadIni{"[A]\nk=" + std::string(1100, 'v') + "\n", 2, "longer than 1024"},
                      BadIni{std::string("[A]\nk=v\0w\n", 10), 2, "null byte"},
                      BadIni{ManySections(257), 257, "too many sections"},
                      BadIni{std::string(ceappmgr::kMaxIniBytes + 1, ';'), 0, "larger than 64 KB"}));

const char* const kGoodPackage = "[CEAppManager]\r\n"
                                 "Version = 1.0\r\n"
                                 "Component = CVWLAN_11B\r\n"
                                 "[CVWLAN_11B]\r\n"
                                 "Description = SDIO 11B Wireless Card driver\r\n"
                                 "CabFiles = CVWLAN_11B.CAB, Extra.cab\r\n";

TEST(PackageTest, ReadsTheComponentAndItsCabFiles)
{
    const base::Result<ceappmgr::Package> result = ceappmgr::ReadPackage(kGoodPackage);
    ASSERT_TRUE(result.ok()) << result.error().Message();
    EXPECT_EQ(result.value().version, "1.0");
    EXPECT_EQ(result.value().component, "CVWLAN_11B");
    EXPECT_EQ(result.value().description, "SDIO 11B Wireless Card driver");
    // The blank after the comma in the value is not part of the second name.
    EXPECT_THAT(result.value().cabFiles, ElementsAre("CVWLAN_11B.CAB", "Extra.cab"));
}

// One edit to kGoodPackage: the first occurrence of from becomes to, and the result must be
// refused with message.
struct BadPackage {
    std::string from;
    std::string to;
    const char* message;
};

void PrintTo(const BadPackage& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.message).substr(0, 60));
}

class BadPackageTest : public ::testing::TestWithParam<BadPackage> {};

TEST_P(BadPackageTest, IsRefusedWithAClearMessage)
{
    std::string text = kGoodPackage;
    // The from text must occur in kGoodPackage, otherwise find returns npos and replace throws
    // std::out_of_range.
    text.replace(text.find(GetParam().from), GetParam().from.size(), GetParam().to);
    const base::Result<ceappmgr::Package> result = ceappmgr::ReadPackage(text);
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.error().Message(), HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPackageTest,
    ::testing::Values(BadPackage{"[CEAppManager]", "[AppManager]", "no [CEAppManager] section"},
                      BadPackage{"Version = 1.0", "Versio = 1.0", "has no Version"},
                      BadPackage{"Component = CVWLAN_11B", "Component =", "has no Component"},
                      BadPackage{"[CVWLAN_11B]", "[CVWLAN_UI]", "no [CVWLAN_11B] section"},
                      BadPackage{"CabFiles", "CabFile", "has no CabFiles"},
                      BadPackage{"CVWLAN_11B.CAB, Extra.cab", R"(..\..\etc\x.cab)", "not a plain file name"},
                      BadPackage{"CVWLAN_11B.CAB, Extra.cab", "/etc/x.cab", "not a plain file name"},
                      BadPackage{"CVWLAN_11B.CAB, Extra.cab", "C:x.cab", "not a plain file name"},
                      BadPackage{"CVWLAN_11B.CAB, Extra.cab", "a.cab,,b.cab", "line 6: CabFiles has an empty name"},
                      BadPackage{"CVWLAN_11B.CAB, Extra.cab", "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q", "more than 16"},
                      BadPackage{"[CVWLAN_11B]", "CVWLAN_11B]", "line 4: expected [Section] or key=value"}));

} // namespace
