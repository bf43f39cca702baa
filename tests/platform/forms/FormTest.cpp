/*
 * Loads a small form from its text description and checks what a program sees of it: objects,
 * fonts, clicks, closing, message boxes and a saved picture. Loading creates the objects named in
 * the text, connects them to the fields and handlers that the form publishes, and ends with
 * OnCreate. The handlers write to a list of events, from which the tests read what ran and in what
 * order. The fault cases replace one piece of the same description and expect loading to stop with
 * an exception. Messages and time are kept by the application object of the fixture, so no test
 * waits for a user or a real clock.
 */
#include "platform/forms/Automation.h"
#include "platform/forms/Exception.h"
#include "platform/forms/TApplication.h"
#include "platform/forms/TBitBtn.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TImage.h"
#include "platform/forms/TLabel.h"
#include "platform/win/DesktopFiles.h"
#include "platform/win/Prompt.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two 4x4 images side by side: red, then blue.
const std::uint8_t kStrip[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                               0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06,
                               0x00, 0x00, 0x00, 0xb3, 0xcd, 0x7e, 0xf0, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44,
                               0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0xa3, 0x71,
                               0xff, 0x33, 0xd0, 0x5e, 0x01, 0x00, 0x51, 0x14, 0x3f, 0xc1, 0xd5, 0x67, 0x67,
                               0x07, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// This resource can be found but not read as a picture, a different fault from a name that is not
// in the table.
const std::uint8_t kNotAPicture[] = {'G', 'I', 'F', '?'};
const forms::ResourceEntry kResources[] = {{"strip.png", kStrip}, {"junk.png", kNotAPicture}};

const char* const kDescription = R"(object TestForm1: TTestForm
  Left = 10
  Top = 20
  Width = 208
  Height = 127
  Caption = 'Test'
  Font.Height = -12
  Font.Name = 'Arial'
  OnCreate = Created
  OnClose = Closing
  object Button1: TBitBtn
    Left = 4
    Top = 4
    Width = 80
    Height = 30
    Caption = 'Go '
    Glyph.Data = 'strip.png'
    NumGlyphs = 2
    OnClick = Clicked
  end
  object Label1: TLabel
    Left = 4
    Top = 40
    Width = 60
    Height = 16
    Caption = 'Plain'
    OnClick = Clicked
  end
  object Edit1: TEdit
    Left = 90
    Top = 4
    Width = 80
    Height = 24
    Text = 'ro'
    ReadOnly = True
    Color = clScrollBar
    Font.Height = -13
    Font.Style = [fsBold]
  end
  object Image1: TImage
    Left = 4
    Top = 60
    Width = 50
    Height = 50
    AutoSize = True
    Picture.Data = 'strip.png'
  end
end
)";

// Can be loaded in two ways: the fixture's Create hands it a description directly, while
// TApplication::CreateForm gets only the class and relies on the resource name and table that the
// form supplies itself.
class TTestForm : public forms::TForm {
public:
    explicit TTestForm(forms::TComponent* owner) : forms::TForm(owner) {}
    std::string ClassName() const override { return "TTestForm"; }

    void Created(forms::TObject*) { events.push_back("create"); }
    // Serves both Button1 and Label1, so the name of the sender is what tells the clicks apart.
    void Clicked(forms::TObject* sender)
    {
        events.push_back("click " + dynamic_cast<forms::TComponent*>(sender)->Name());
    }
    // The action is passed by reference and carries the answer back to the form; a test sets
    // closeAction beforehand to choose it.
    void Closing(forms::TObject*, forms::TCloseAction& action)
    {
        events.push_back("close");
        action = closeAction;
    }

    // Null until loading assigns the objects of the same name. Edit1 and Image1 have no field and
    // are reached by name instead.
    forms::TBitBtn* Button1 = nullptr;
    forms::TLabel* Label1 = nullptr;
    std::vector<std::string> events;
    forms::TCloseAction closeAction = forms::TCloseAction::caHide;
    // Must stay declared before m_table, whose initializer takes the address and size of this
    // text.
    std::string description = kDescription;

protected:
    std::string FormResourceName() const override { return "test.frm"; }
    forms::ResourceTable FormResources() const override { return m_table; }
    // The names given here are matched with those in the description. A published field needs an
    // object of that name and of its type, and an event needs a handler with fitting parameters;
    // otherwise loading fails.
    void Publish(forms::Publisher& publisher) override
    {
        publisher.Field("Button1", Button1);
        publisher.Field("Label1", Label1);
        publisher.Event("Created", this, &TTestForm::Created);
        publisher.Event("Clicked", this, &TTestForm::Clicked);
        publisher.Event("Closing", this, &TTestForm::Closing);
    }

private:
    // The first entry points into the characters of description instead of holding its own, so
    // changing that string after construction would leave the entry with a stale address or size.
    std::vector<forms::ResourceEntry> m_table{{"test.frm",
                                               {reinterpret_cast<const std::uint8_t*>(description.data()),
                                                description.size()}},
                                              kResources[0]};
};

class FormTest : public ::testing::Test {
protected:
    // The title given here is the caption under which ShowException reports, as a later test
    // checks.
    FormTest() { application.Initialize({true, "Tests"}); }

    TTestForm& Create(const std::string& description = kDescription)
    {
        // The form gets the application as its owner and is not deleted by the tests. The member
        // is set before loading, so it points to the form even if InitializeForm throws.
        form = new TTestForm(&application);
        form->InitializeForm(description, kResources);
        return *form;
    }

    forms::TApplication application;
    TTestForm* form = nullptr;
};

TEST_F(FormTest, BuildsTheObjectsOfTheDescriptionAndFiresOnCreate)
{
    Create();
    std::vector<std::string> seen;
    // The form comes first, then its controls in the order of the description.
    for (const forms::ObjectState& state : forms::DescribeForm(*form))
        seen.push_back(state.name + ":" + state.className + ":" + state.text + ":" + std::to_string(state.left) + "," +
                       std::to_string(state.top) + "," + std::to_string(state.width) + "x" +
                       std::to_string(state.height));
    EXPECT_THAT(seen,
                ElementsAre("TestForm1:TTestForm:Test:10,20,208x127", "Button1:TBitBtn:Go :4,4,80x30",
                            "Label1:TLabel:Plain:4,40,60x16", "Edit1:TEdit:ro:90,4,80x24",
                            "Image1:TImage::4,60,8x4")); // AutoSize takes the picture's size
    EXPECT_THAT(form->events, ElementsAre("create"));
    EXPECT_EQ(form->Button1->NumGlyphs(), 2);
    // The glyph keeps the whole strip, 8 wide; NumGlyphs = 2 only says that it holds two images of
    // 4 each.
    EXPECT_EQ(form->Button1->Glyph().Width(), 8);
    // The client area is smaller than the form by 8 in width and 27 in height: 208 - 8 = 200 and
    // 127 - 27 = 100.
    EXPECT_EQ(form->ClientWidth(), 200);
    EXPECT_EQ(form->ClientHeight(), 100);
}

TEST_F(FormTest, ControlsTakeTheFormsFontUnlessTheyHaveTheirOwn)
{
    Create();
    const auto* edit = dynamic_cast<forms::TEdit*>(form->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_EQ(edit->Color(), forms::clScrollBar);
    // Edit1 sets only height and style, so the name Arial still comes from the form.
    EXPECT_EQ(edit->Font(), (forms::TFont{"Arial", -13, forms::clWindowText, true, false}));
    EXPECT_EQ(form->Label1->Font(), (forms::TFont{"Arial", -12, forms::clWindowText, false, false}));
    forms::TFont larger = form->Font();
    larger.Height = -20;
    form->SetFont(larger);
    // Label1 has no font settings and follows the form at once, whereas Edit1 keeps its own
    // height.
    EXPECT_EQ(form->Label1->Font().Height, -20);
    EXPECT_EQ(edit->Font().Height, -13);
}

TEST_F(FormTest, AUsersClickReachesOnlyShowingEnabledControls)
{
    Create();
    // An empty result means that the object exists, not that the click arrived: the list of events
    // below has no click from this call. Only an unknown name gives a message.
    EXPECT_EQ(forms::ClickObject(*form, "Button1"), std::nullopt); // the form is not shown yet
    form->Show();
    forms::ClickObject(*form, "Button1");
    forms::ClickObject(*form, "Label1");
    form->Button1->SetEnabled(false);
    forms::ClickObject(*form, "Button1");
    form->Label1->SetVisible(false);
    forms::ClickObject(*form, "Label1");
    EXPECT_THAT(form->events, ElementsAre("create", "click Button1", "click Label1"));
    EXPECT_EQ(forms::ClickObject(*form, "Nothing"), "no object named Nothing");
}

TEST_F(FormTest, OnCloseDecidesWhetherTheMainFormClosesAndTheApplicationEnds)
{
    TTestForm* main = nullptr;
    // Creates and loads the form and sets the pointer. As the first form made this way it becomes
    // the main form, whose closing ends the application.
    application.CreateForm(main);
    EXPECT_EQ(application.MainForm(), main);
    main->Show();
    // With caNone the handler refuses: OnClose has run, but the form stays up and the application
    // goes on. With caHide the same call hides the form and ends the application.
    main->closeAction = forms::TCloseAction::caNone;
    main->Close();
    EXPECT_TRUE(main->Showing());
    EXPECT_FALSE(application.Terminated());
    main->closeAction = forms::TCloseAction::caHide;
    main->Close();
    EXPECT_FALSE(main->Showing());
    EXPECT_TRUE(application.Terminated());
    EXPECT_THAT(main->events, ElementsAre("create", "close", "close"));
}

// One edit to the description, from one piece of text to another, and a part of the message it
// must lead to.
struct LoadFault {
    std::string from;
    std::string to;
    const char* message;
};

void PrintTo(const LoadFault& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.message).substr(0, 60));
}

class FormLoadFaultTest : public FormTest, public ::testing::WithParamInterface<LoadFault> {};

TEST_P(FormLoadFaultTest, StopsWithTheLineOfTheFault)
{
    std::string description = kDescription;
    const std::size_t at = description.find(GetParam().from);
    // Without this check a case whose text no longer occurs in the description would have nothing
    // to replace. Only the first occurrence is replaced.
    ASSERT_NE(at, std::string::npos);
    description.replace(at, GetParam().from.size(), GetParam().to);
    try {
        Create(description);
        // Reached only if the broken description loads without an exception.
        FAIL() << "loaded";
    } catch (const forms::Exception& error) {
        EXPECT_THAT(error.Message(), HasSubstr(GetParam().message));
    }
}

// Most edits keep the text readable for the parser and fail only when the values are applied, such
// as Left = 'ten', which is a valid string but not a number. OnClose = Created names a handler
// that exists but lacks the close action parameter, and it is reported as missing. A published
// object that is absent has no line to point to, so that message names only the object.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormLoadFaultTest,
    ::testing::Values(
        LoadFault{"object TestForm1: TTestForm", "object TestForm1: TOther", "line 1: the description is of TOther"},
        LoadFault{"Caption = 'Test'", "Captain = 'Test'", "line 6: unknown property Captain of TTestForm"},
        LoadFault{"object Label1: TLabel", "object Label1: TPanel", "line 21: unknown class TPanel"},
        LoadFault{"object Label1: TLabel", "object Button1: TLabel", "line 21: a second object named Button1"},
        LoadFault{"object Label1: TLabel", "object Label2: TLabel", "the form has no object Label1"},
        LoadFault{"object Label1: TLabel", "object Label1: TBitBtn", "Label1 is a TBitBtn, not a TLabel"},
        LoadFault{"OnCreate = Created", "OnCreate = Born", "line 9: no handler Born for OnCreate"},
        LoadFault{"OnClose = Closing", "OnClose = Created", "line 10: no handler Created for OnClose"},
        LoadFault{"NumGlyphs = 2", "NumGlyphs = 5", "line 18: NumGlyphs must be 1 to 4"},
        LoadFault{"Glyph.Data = 'strip.png'", "Glyph.Data = 'none.png'", "line 17: no resource none.png"},
        LoadFault{"Glyph.Data = 'strip.png'", "Glyph.Data = 'junk.png'", "junk.png is not a picture"},
        LoadFault{"ReadOnly = True", "ReadOnly = Yes", "line 35: ReadOnly wants True or False"},
        LoadFault{"Color = clScrollBar", "Color = clPink", "unknown colour clPink"},
        LoadFault{"Width = 80\n    Height = 30", "Width = -80\n    Height = 30", "Width cannot be negative"},
        LoadFault{"Left = 10", "Left = 'ten'", "line 2: Left wants a number"},
        LoadFault{"Font.Style = [fsBold]", "Font.Style = [fsBlink]", "unknown font style fsBlink"}));

TEST_F(FormTest, AHeadlessApplicationKeepsItsMessageBoxesAndSleepsOnItsClock)
{
    MessageBox(u"Shown", u"Caption");
    application.ShowException(forms::Exception("Broken"));
    // Sleep moves the clock of the application and does not hold up the test: 3 from here and 7
    // from Advance make the 10 expected below.
    Sleep(3);
    application.Advance(7);
    const std::vector<forms::ShownMessage> shown = application.TakeShownMessages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Caption");
    EXPECT_EQ(shown[0].text, "Shown");
    EXPECT_EQ(shown[1].caption, "Tests");
    EXPECT_EQ(shown[1].text, "Broken");
    // Taking the messages also empties the store, so a second call returns none.
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
    EXPECT_EQ(application.Now(), 10u);
}

TEST_F(FormTest, AShotIsAPictureOfTheClientArea)
{
    Create();
    form->Show();
    test::TempFolder temp;
    const std::string file = temp.File("form.png").string();
    ASSERT_TRUE(forms::SaveFormImage(*form, file));
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the size in a PNG file: 8 of signature, 4 of length, 4 of chunk
    // type, then 4 each for width and height.
    std::vector<unsigned char> header(24);
    in.read(reinterpret_cast<char*>(header.data()), 24);
    ASSERT_EQ(in.gcount(), 24);
    EXPECT_EQ(header[1], 'P');
    // PNG stores numbers with the highest byte first, so a width of 200 is 00 00 00 C8 at offset
    // 16.
    const auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), 200);
    EXPECT_EQ(be32(20), 100);
    // Saving into a folder that does not exist gives false rather than an exception.
    EXPECT_FALSE(forms::SaveFormImage(*form, (temp.File("no") / "such" / "x.png").string()));
}

} // namespace
