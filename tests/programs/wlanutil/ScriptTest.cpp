#include "programs/wlanutil/Script.h"

#include <gtest/gtest.h>

namespace wlanutil {
namespace {

TEST(Script, ParsesEveryStepWithItsLineNumber)
{
    auto const script = ParseScript("# a demo\n"
                                    "wait 250\n"
                                    "\n"
                                    "tab 3   # the radio page\n"
                                    "click 1001\r\n"
                                    "click ok\n"
                                    "choose 1000 2\n"
                                    "type 1012 My Net # not a comment\n"
                                    "file /tmp/eeprom words.txt  \n"
                                    "file cancel\n"
                                    "card remove\n"
                                    "card insert\n"
                                    "dump\n"
                                    "shot page-0.png");
    ASSERT_TRUE(script.ok()) << script.error().Message();
    ASSERT_EQ(script.value().steps.size(), 12u);
    auto const& s = script.value().steps;
    EXPECT_EQ(s[0].kind, StepKind::Wait);
    EXPECT_EQ(s[0].ms, 250u);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].kind, StepKind::Tab);
    EXPECT_EQ(s[1].number, 3);
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[2].kind, StepKind::Click);
    EXPECT_EQ(s[2].number, 1001);
    EXPECT_EQ(s[3].number, kCaptionOk);
    EXPECT_EQ(s[4].kind, StepKind::Choose);
    EXPECT_EQ(s[4].number, 1000);
    EXPECT_EQ(s[4].index, 2);
    EXPECT_EQ(s[5].kind, StepKind::Type);
    EXPECT_EQ(s[5].text, "My Net # not a comment");
    EXPECT_EQ(s[6].kind, StepKind::File);
    EXPECT_EQ(s[6].text, "/tmp/eeprom words.txt");
    EXPECT_EQ(s[7].kind, StepKind::FileCancel);
    EXPECT_EQ(s[8].kind, StepKind::CardRemove);
    EXPECT_EQ(s[9].kind, StepKind::CardInsert);
    EXPECT_EQ(s[10].kind, StepKind::Dump);
    EXPECT_EQ(s[11].kind, StepKind::Shot);
    EXPECT_EQ(s[11].text, "page-0.png");
    EXPECT_EQ(s[11].line, 14);
}

TEST(Script, TypeWithoutTextClearsTheBox)
{
    auto const script = ParseScript("type 1012\n");
    ASSERT_TRUE(script.ok());
    ASSERT_EQ(script.value().steps.size(), 1u);
    EXPECT_EQ(script.value().steps[0].text, "");
}

struct BadLine {
    const char* script;
    int line;
    const char* fragment;
};

class ScriptRejects : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptRejects, TheWholeScriptNamingTheLine)
{
    auto const& bad = GetParam();
    auto const script = ParseScript(bad.script);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error().line, bad.line);
    EXPECT_NE(script.error().Message().find("line " + std::to_string(bad.line) + ":"), std::string::npos)
        << script.error().Message();
    EXPECT_NE(script.error().Message().find(bad.fragment), std::string::npos) << script.error().Message();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRejects,
    testing::Values(BadLine{"dump\nfrobnicate 3\n", 2, "unknown step"}, BadLine{"wait\n", 1, "wait MS"},
                    BadLine{"wait -5\n", 1, "milliseconds"}, BadLine{"wait 5ms\n", 1, "milliseconds"},
                    BadLine{"wait 99999999999\n", 1, "milliseconds"}, BadLine{"wait 86400001\n", 1, "milliseconds"},
                    BadLine{"tab\n", 1, "tab N"}, BadLine{"tab x\n", 1, "page number"},
                    BadLine{"click 65536\n", 1, "control id"}, BadLine{"click 1 2\n", 1, "click ID"},
                    BadLine{"choose 1000\n", 1, "choose ID INDEX"}, BadLine{"choose 1000 -1\n", 1, "entry index"},
                    BadLine{"type\n", 1, "type ID TEXT"}, BadLine{"type abc x\n", 1, "control id"},
                    BadLine{"type 5 \xC3\x28\n", 1, "UTF-8"}, BadLine{"type 5 \xED\xA0\x80\n", 1, "UTF-8"},
                    BadLine{"file\n", 1, "file PATH"}, BadLine{"card eject\n", 1, "card remove"},
                    BadLine{"dump now\n", 1, "dump"}, BadLine{"shot\n", 1, "shot FILE"},
                    BadLine{"wait 1\nwait\x01 2\n", 2, "control character"}));

TEST(Script, RejectsOverlongLinesAndScripts)
{
    std::string line(kMaxLineBytes + 1, ' ');
    auto script = ParseScript("dump\n" + line + "\n");
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error().line, 2);

    std::string big(kMaxScriptBytes + 1, '\n');
    script = ParseScript(big);
    ASSERT_FALSE(script.ok());
}

TEST(Script, NulByteInsideALineIsRejected)
{
    auto const script = ParseScript(std::string_view("wait 1\0\n", 8));
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error().line, 1);
}

} // namespace
} // namespace wlanutil
