/*
 * Checks how a command line is split into words, through two tables of lines and their expected
 * words. The first table covers the general rules for blanks, quotes and backslashes. The second
 * covers lines whose first word is a program path, where backslashes have no special meaning.
 */
#include "platform/win/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;

struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter. It prints at
// most the first 60 characters; shorter and empty lines are fine.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.line).substr(0, 60));
}

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsDesktopProgramsDo)
{
    EXPECT_THAT(win::SplitCommandLine(GetParam().line), ElementsAreArray(GetParam().words)) << GetParam().line;
}

// Backslashes count only before a quote: four and a quote give two and open quoting, while three
// and a quote give one and a literal quote. In a\\b both stay. An empty pair of quotes standing
// alone is an empty word, but attached to a word it adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        // The installer's own line: the manager's path holds blanks and is not quoted.
        SplitCase{R"(C:\Program Files\Microsoft ActiveSync\CeAppMgr.exe C:\CorvelTmp\CVWLAN_11B.ini)",
                  {R"(C:\Program)", R"(Files\Microsoft)", R"(ActiveSync\CeAppMgr.exe)",
                   R"(C:\CorvelTmp\CVWLAN_11B.ini)"}},
        SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"  a   b\tc  ", {"a", "b", "c"}},
        SplitCase{R"("a b" c)", {"a b", "c"}}, SplitCase{R"(x"a b"y)", {"xa by"}}, SplitCase{R"("" a)", {"", "a"}},
        SplitCase{R"(a "")", {"a", ""}}, SplitCase{R"("unterminated quote)", {"unterminated quote"}},
        SplitCase{R"(a\\b c\d)", {R"(a\\b)", R"(c\d)"}},
        SplitCase{R"(a\\\\"b c")", {R"(a\\b c)"}}, // 2n backslashes, then quoting
        SplitCase{R"(a\"b)", {R"(a"b)"}},          // 2n+1 backslashes: a literal quote
        SplitCase{R"(a\\\"b)", {R"(a\"b)"}}, SplitCase{R"("C:\dir\\" next)", {R"(C:\dir\)", "next"}},
        SplitCase{R"("a""b" c)", {R"(a"b)", "c"}}, // a doubled quote inside quotes
        SplitCase{R"(a"" b)", {"a", "b"}}, SplitCase{R"(trailing\)", {R"(trailing\)"}}));

struct ProgramCase {
    const char* line;
    std::vector<std::string> words;
};

void PrintTo(const ProgramCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.line).substr(0, 60));
}

class SplitProgramCommandLineTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SplitProgramCommandLineTest, TakesTheProgramWordLiterally)
{
    EXPECT_THAT(win::SplitProgramCommandLine(GetParam().line), ElementsAreArray(GetParam().words)) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitProgramCommandLineTest,
    ::testing::Values(ProgramCase{R"(\Windows\net.exe -a "b c")", {R"(\Windows\net.exe)", "-a", "b c"}},
                      ProgramCase{R"("\Program Files\App\a b.exe" x)", {R"(\Program Files\App\a b.exe)", "x"}},
                      ProgramCase{R"("\dir\" x)", {R"(\dir\)", "x"}}, ProgramCase{R"(  prog)", {"prog"}},
                      ProgramCase{R"("open quote)", {"open quote"}}, ProgramCase{"", {}}));

} // namespace
