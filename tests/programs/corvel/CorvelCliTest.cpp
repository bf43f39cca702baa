/*
 * Checks how corvel turns its arguments into options and a script's text into steps. Parse gives
 * the option parser a fresh Options and returns it together with the outcome, so a test can look
 * at both. Each of the two parsers also has a table of bad inputs, where the exact message must
 * match, since that is what the user reads.
 */
#include "programs/corvel/Options.h"
#include "programs/corvel/Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

struct Parsed {
    frontend::ParseOutcome outcome;
    corvel::Options options;
};

Parsed Parse(std::vector<std::string> args)
{
    Parsed parsed;
    parsed.outcome = corvel::ParseOptions(args, parsed.options);
    return parsed;
}

TEST(CorvelOptionsTest, ReadsEachOptionInBothSpellings)
{
    // Covers a value in the next argument and one after "=". --headless and --script appear
    // together because either without the other is refused.
    const Parsed parsed = Parse({"--headless", "--script", "s.txt", "--drive=/tmp/c"});
    ASSERT_TRUE(parsed.outcome.run) << parsed.outcome.error;
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.script, "s.txt");
    EXPECT_EQ(parsed.options.drive, "/tmp/c");
}

TEST(CorvelOptionsTest, HelpAndVersionEndTheRunWithTheirText)
{
    // --headless without --script is an error by itself, yet --help after it still ends the run
    // with code 0.
    const Parsed help = Parse({"--headless", "--help"});
    EXPECT_FALSE(help.outcome.run);
    EXPECT_EQ(help.outcome.exitCode, 0);
    // The help must also mention WLAN_CEAPPMGR and BitBtn1, which are not options.
    for (const char* text : {"--drive", "--headless", "--script", "--help", "--version", "WLAN_CEAPPMGR", "BitBtn1"})
        EXPECT_THAT(help.outcome.out, HasSubstr(text));
    const Parsed version = Parse({"--version"});
    EXPECT_FALSE(version.outcome.run);
    EXPECT_EQ(version.outcome.exitCode, 0);
    EXPECT_EQ(version.outcome.out, "corvel 1.05.00.2005\n");
}

struct BadOptions {
    std::vector<std::string> args;
    const char* message;
};

// Prints the expected message in place of the arguments, cut to 60 characters.
void PrintTo(const BadOptions& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.message).substr(0, 60));
}

class BadOptionsTest : public ::testing::TestWithParam<BadOptions> {};

TEST_P(BadOptionsTest, SaysWhatIsWrongWithTheUsageCode)
{
    const Parsed parsed = Parse(GetParam().args);
    EXPECT_FALSE(parsed.outcome.run);
    EXPECT_EQ(parsed.outcome.exitCode, corvel::kExitUsage);
    EXPECT_EQ(parsed.outcome.error, GetParam().message);
}

// The first four cases fail on one argument, the last two on the combination. An empty value, as
// in "--drive=", counts as a missing one.
INSTANTIATE_TEST_SUITE_P(Cases, BadOptionsTest,
                         ::testing::Values(BadOptions{{"--frob"}, "unknown option --frob"},
                                           BadOptions{{"setup.exe"}, "unknown argument \"setup.exe\""},
                                           BadOptions{{"--headless", "--script"}, "--script needs a value"},
                                           BadOptions{{"--drive="}, "--drive needs a value"},
                                           BadOptions{{"--script", "s.txt"}, "--script runs only with --headless"},
                                           BadOptions{{"--headless"}, "--headless needs --script FILE"}));

TEST(CorvelScriptTest, ReadsEveryStep)
{
    // Mixes "\r\n" with "\n" and includes a comment line, a comment after a step and an empty
    // line, none of which may add a step.
    const base::Result<corvel::Script> script = corvel::ParseScript(
        "# install\r\nclick BitBtn1 # driver\r\n\nwait 250\r\n"
        "dump\nshot /tmp/a b.png\nclose\n");
    ASSERT_TRUE(script.ok()) << script.error().Message();
    // Stops the test on a wrong count, as the checks below index up to steps[4].
    ASSERT_EQ(script.value().steps.size(), 5u);
    EXPECT_EQ(script.value().steps[0].kind, corvel::StepKind::Click);
    EXPECT_EQ(script.value().steps[0].text, "BitBtn1");
    EXPECT_EQ(script.value().steps[0].line, 2);
    EXPECT_EQ(script.value().steps[1].kind, corvel::StepKind::Wait);
    EXPECT_EQ(script.value().steps[1].ms, 250u);
    EXPECT_EQ(script.value().steps[2].kind, corvel::StepKind::Dump);
    EXPECT_EQ(script.value().steps[3].kind, corvel::StepKind::Shot);
    // shot takes the rest of its line, spaces included, whereas click refuses a second word.
    EXPECT_EQ(script.value().steps[3].text, "/tmp/a b.png");
    EXPECT_EQ(script.value().steps[4].kind, corvel::StepKind::Close);
}

// The text is a std::string because one case carries a null byte, which would end a C string
// early.
struct BadScript {
    std::string text;
    const char* message;
};

void PrintTo(const BadScript& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.message).substr(0, 60));
}

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesTheLineAndLeavesNoStep)
{
    const base::Result<corvel::Script> script = corvel::ParseScript(GetParam().text);
    // One bad line fails the whole script: in the first case the valid "dump" before "fly" is not
    // handed out either.
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error().Message(), GetParam().message);
}

// A day is 24 * 60 * 60 * 1000 = 86400000 ms, so 86400001 is the first wait refused. The null byte
// case gives its length, 6, because the constructor without one would stop after "dump".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    ::testing::Values(BadScript{"dump\nfly away\n", "line 2: unknown step 'fly' (click, wait, close, dump, shot)"},
                      BadScript{"click\n", "line 1: click wants an object name such as BitBtn1"},
                      BadScript{"click 1Btn\n", "line 1: click wants an object name such as BitBtn1"},
                      BadScript{"click BitBtn1 BitBtn2\n", "line 1: unexpected text after the object name"},
                      BadScript{"wait\n", "line 1: wait wants a whole number of milliseconds"},
                      BadScript{"wait -5\n", "line 1: wait wants a whole number of milliseconds"},
                      BadScript{"wait 5ms\n", "line 1: wait wants a whole number of milliseconds"},
                      BadScript{"wait 86400001\n", "line 1: wait is longer than a day"},
                      BadScript{"close now\n", "line 1: unexpected text after close"},
                      BadScript{"shot\n", "line 1: shot wants a file name"},
                      BadScript{"dump\n" + std::string(5000, 'x') + "\n", "line 2: line longer than 4096 bytes"},
                      BadScript{std::string("dump\0\n", 6), "line 1: a null byte"}));

} // namespace
