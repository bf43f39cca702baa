/*
 * Feeds form descriptions as text to ParseFormDescription and checks the object tree or the error
 * that comes back. One test walks through a good description with each kind of value; the table of
 * bad ones pairs a text with the line and part of the message it must give. Two helpers build
 * texts that go past the depth and object limits, and the last test goes past the size limit.
 */
#include "platform/forms/FormDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

TEST(FormDescriptionTest, ReadsObjectsPropertiesAndValueKinds)
{
    // Line ends are mixed on purpose, CR LF and plain LF, and both must be accepted. The doubled
    // quote inside the caption stands for a single one.
    const base::Result<forms::FormObject> parsed = forms::ParseFormDescription("object Form1: TForm1\r\n"
                                                                               "  Caption = 'It''s a form'\r\n"
                                                                               "  Left = -4\r\n"
                                                                               "  Color = clBtnFace\r\n"
                                                                               "\r\n"
                                                                               "  Font.Style = [fsBold, fsItalic]\r\n"
                                                                               "  object Label1: TLabel\n"
                                                                               "    Font.Style = []\n"
                                                                               "  end\n"
                                                                               "end\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error().Message();
    const forms::FormObject& form = parsed.value();
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    // The label's own Font.Style is not among these four; it belongs to the child.
    ASSERT_EQ(form.properties.size(), 4u);
    EXPECT_EQ(std::get<std::string>(form.Find("Caption")->value), "It's a form");
    EXPECT_EQ(std::get<long>(form.Find("Left")->value), -4);
    EXPECT_EQ(std::get<forms::Identifier>(form.Find("Color")->value).name, "clBtnFace");
    EXPECT_EQ(std::get<forms::NameSet>(form.Find("Font.Style")->value).names,
              (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_EQ(form.Find("Font.Style")->line, 6);
    ASSERT_EQ(form.children.size(), 1u);
    EXPECT_EQ(form.children[0].line, 7);
    // Empty brackets are still a set value, not a missing one.
    EXPECT_TRUE(std::get<forms::NameSet>(form.children[0].properties[0].value).names.empty());
}

struct BadCase {
    std::string text;
    int line;
    const char* message;
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter. Without it a
// failure would dump the raw bytes of the struct; the cut at 60 characters keeps the output short.
void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.message).substr(0, 60));
}

class BadDescriptionTest : public ::testing::TestWithParam<BadCase> {};

// The message needs to contain only the given part, so its wording can grow, but the line must
// match exactly.
TEST_P(BadDescriptionTest, NamesTheLineAndTheFault)
{
    const base::Result<forms::FormObject> parsed = forms::ParseFormDescription(GetParam().text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().line, GetParam().line);
    EXPECT_THAT(parsed.error().problem, HasSubstr(GetParam().message));
}

std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "object A" + std::to_string(i) + ": T\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    return text;
}

std::string ManyObjects(int count)
{
    std::string text = "object F: T\n";
    for (int i = 0; i < count; ++i)
        text += "object A" + std::to_string(i) + ": T\nend\n";
    return text + "end\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescriptionTest,
    ::testing::Values(BadCase{"", 1, "empty"}, BadCase{"  \n\n", 1, "empty"},
                      BadCase{"thing Form1: TForm1\nend\n", 1, "expected 'object'"},
                      BadCase{"object Form1 TForm1\nend\n", 1, "':'"},
                      BadCase{"object Form1: TForm1 extra\nend\n", 1, "after the class name"},
                      BadCase{"object Form1: TForm1\n  Left 8\nend\n", 2, "'='"},
                      BadCase{"object Form1: TForm1\n  Left =\nend\n", 2, "expected a value"},
                      BadCase{"object Form1: TForm1\n  Caption = 'open\nend\n", 2, "closing quote"},
                      BadCase{"object Form1: TForm1\n  Left = 99999999999\nend\n", 2, "out of range"},
                      BadCase{"object Form1: TForm1\n  Left = 8 9\nend\n", 2, "after the value"},
                      BadCase{"object Form1: TForm1\n  Font.Style = [fsBold\nend\n", 2, "']'"},
                      BadCase{"object Form1: TForm1\n  Left = 8\n", 2, "'end' missing"},
                      BadCase{"object Form1: TForm1\nend\nend\n", 3, "after the last 'end'"},
                      BadCase{"object Form1: TForm1\nend x\n", 2, "after 'end'"},
                      BadCase{"object Form1: TForm1\n  " + std::string(70, 'a') + " = 1\nend\n", 2, "too long"},
                      BadCase{"object F: T\n  Caption = '" + std::string(1100, 'x') + "'\nend\n", 2, "line too long"},
                      BadCase{Nested(9), 9, "too deep"}, BadCase{ManyObjects(300), 512, "too many objects"}));

TEST(FormDescriptionTest, RefusesADescriptionLargerThanItsBound)
{
    // The line breaks alone reach the bound, and the other lines take the text past it. Blank
    // lines add no objects, depth or long lines, so no other limit can be the cause.
    const std::string text = "object F: T\n" + std::string(forms::kMaxDescriptionBytes, '\n') + "end\n";
    const base::Result<forms::FormObject> parsed = forms::ParseFormDescription(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_THAT(parsed.error().problem, HasSubstr("64 KB"));
}

} // namespace
