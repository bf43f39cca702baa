/*
 * Drives the installer's form through its buttons and checks three results: the recorded desktop
 * calls, the recorded program launches and the files below a mapped drive folder. A test plants
 * its files first, then StartIn makes the start folder current and creates the form, which reads
 * that folder and prepares the temporary one. Click then copies a package and launches the
 * manager, or closes the form, which cleans up. Call lists are compared in order, often from a
 * mark taken just before a click, so calls made while starting do not count.
 */
#include "installer/WLAN11B_Insatll.h"
#include "platform/forms/Automation.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/TApplication.h"
#include "platform/win/DesktopCalls.h"
#include "platform/win/Launcher.h"
#include "tests/support/FileFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win {
// Must stand in the namespace of DesktopCall, because GoogleTest finds PrintTo through the
// argument's type. A call prints as Sleep( '3' ) in a failed comparison.
void PrintTo(const DesktopCall& call, std::ostream* out)
{
    *out << call.function << "(";
    // The quotes keep an empty argument or a blank at its end visible.
    for (const std::string& argument : call.arguments)
        *out << " '" << argument << "'";
    *out << " )";
}
} // namespace win

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using Call = win::DesktopCall;

// The blank at the end belongs to the value: the comparison with AppMgrPath is exact, and in the
// launch parameters one blank stands between this path and the INI file.
const char* const kManagerPath = R"(C:\Program Files\Microsoft ActiveSync\CeAppMgr.exe )";

// GoogleTest builds a new fixture for each test, so the recordings start empty and no form is
// carried over.
class InstallerTest : public ::testing::Test {
protected:
    // Runs after all members are built, so both recorders exist before the application is
    // initialized.
    InstallerTest() { application.Initialize({true, "Corvel"}); }
    // Form1 is not a member and outlives the fixture. Clearing it here, before the members are
    // destroyed, keeps the next test from finding this test's form.
    ~InstallerTest() override { Form1 = nullptr; }

    // Starts the program in folder, as its user would from there.
    void StartIn(const fs::path& folder)
    {
        // Does nothing when the folder exists, so a test may fill it with packages beforehand.
        fs::create_directories(folder);
        // Must come before CreateForm: the form takes SourceDir from the current folder while it
        // is being created.
        here.emplace(folder);
        application.CreateForm(Form1);
        application.ShowMainForm();
    }

    // Each file holds its own name followed by tag, so reading a copy tells both which file it
    // came from and which round of writing: "CVWLAN_11B.CAB second".
    static void WritePackages(const fs::path& folder, const std::string& tag = "")
    {
        for (const char* name : {"CVWLAN_11B.ini", "CVWLAN_11B.CAB", "CVWLAN_UI.ini", "CVWLAN_UI.CAB"})
            test::WriteFile(folder / name, std::string(name) + tag);
    }

    // An empty optional means the click went through. A failed ASSERT leaves only this function,
    // so the test itself goes on after it.
    void Click(const char* name) { ASSERT_EQ(forms::ClickObject(*Form1, name), std::nullopt); }

    // The host folder behind the desktop path C:\CorvelTmp, for checks on the real files.
    fs::path Temp() const { return folders.drive() / "CorvelTmp"; }

    // The calls made from now on.
    std::vector<Call> CallsSince(std::size_t mark) const
    {
        // mark must be an earlier calls.calls.size(); a larger number would put the first iterator
        // past the end.
        return {calls.calls.begin() + static_cast<std::ptrdiff_t>(mark), calls.calls.end()};
    }

    // The order of the members matters: they are destroyed from the bottom up, so the application
    // goes first, then the current folder, and the mapped folders last.
    test::MappedFolders folders;
    win::DesktopCallRecorder calls;
    win::LaunchRecorder launches;
    test::ScopedEnv manager{"WLAN_CEAPPMGR", nullptr};
    // Optional because the folder is known only once StartIn is called.
    std::optional<test::CurrentFolder> here;
    forms::TApplication application;
};

TEST_F(InstallerTest, TheFormIsLaidOutAsDesigned)
{
    StartIn(folders.drive());
    std::vector<std::string> objects;
    // Flattens each object to name|class|text|left,top|widthxheight, so one list checks captions,
    // geometry and order together. Label2 at 8,42 with size 70 by 16 becomes
    // "Label2|TLabel|Company:|8,42|70x16".
    for (const forms::ObjectState& s : forms::DescribeForm(*Form1))
        objects.push_back(s.name + "|" + s.className + "|" + s.text + "|" + std::to_string(s.left) + "," +
                          std::to_string(s.top) + "|" + std::to_string(s.width) + "x" + std::to_string(s.height));
    // Captions must match to the last character, including the blank after "Install Driver".
    EXPECT_THAT(objects,
                ElementsAre("Form1|TForm1|SDIO Wireless Card Insatll|248,192|205x259", "Image1|TImage||8,88|50x82",
                            "Label1|TLabel|SDIO 11B Wireless Card|8,8|171x18", "Label2|TLabel|Company:|8,42|70x16",
                            "Edit1|TEdit|TARNWELL|80,40|105x24", "BitBtn1|TBitBtn|Install Driver |72,80|113x40",
                            "BitBtn2|TBitBtn|Install Utility|72,128|113x40", "BitBtn3|TBitBtn|Exit|72,176|113x40"));
    EXPECT_EQ(Form1->Color(), forms::clBtnFace);
    EXPECT_EQ(Form1->Font(), (forms::TFont{"MS Sans Serif", -11, forms::clWindowText, false, false}));
    EXPECT_EQ(Form1->Label1->Font(), (forms::TFont{"Arial", -15, forms::clBlack, true, false}));
    EXPECT_EQ(Form1->Label2->Font(), (forms::TFont{"MS Sans Serif", -13, forms::clWindowText, true, false}));
    EXPECT_EQ(Form1->Edit1->Font(), (forms::TFont{"MS Sans Serif", -13, forms::clBlack, true, false}));
    EXPECT_TRUE(Form1->Edit1->ReadOnly());
    EXPECT_EQ(Form1->Edit1->Color(), forms::clScrollBar);
    EXPECT_EQ(Form1->BitBtn1->Font(), Form1->Font());
    EXPECT_EQ(Form1->BitBtn1->NumGlyphs(), 1);
    EXPECT_EQ(Form1->BitBtn2->NumGlyphs(), 1);
    EXPECT_EQ(Form1->BitBtn3->NumGlyphs(), 2);
    // The two glyphs of BitBtn3 lie side by side in one bitmap, so at twice the width each is as
    // wide as the single glyph of BitBtn1.
    EXPECT_EQ(Form1->BitBtn3->Glyph().Width(), 2 * Form1->BitBtn1->Glyph().Width());
    EXPECT_EQ(Form1->Image1->Picture().Width(), 50);
    EXPECT_EQ(Form1->Image1->Picture().Height(), 82);
}

// Each caption fits its control where the form description places it, drawn in a face with Arial's
// widths. A label's caption has the whole width; an edit box keeps a two-pixel sunken border and a pixel
// of margin on each side; a button keeps its two-pixel border, and its glyph and four pixels of spacing
// stand beside the caption.
TEST_F(InstallerTest, EveryCaptionFitsItsControl)
{
    StartIn(folders.drive());
    // Glyph() is the whole bitmap; dividing by the number of glyphs gives the width of the one
    // that is drawn.
    const auto glyphWidth = [](const forms::TBitBtn* button) { return button->Glyph().Width() / button->NumGlyphs(); };
    const struct {
        const forms::TControl* control;
        // Pixels left for the caption. The edit box has 105 - 2 * 3 = 99; a button has 113 - 4 - 4
        // = 105 less the width of its glyph.
        int room;
    } captions[] = {
        {Form1->Label1, Form1->Label1->Width()},
        {Form1->Label2, Form1->Label2->Width()},
        {Form1->Edit1, Form1->Edit1->Width() - 2 * 3},
        {Form1->BitBtn1, Form1->BitBtn1->Width() - 2 * 2 - glyphWidth(Form1->BitBtn1) - 4},
        {Form1->BitBtn2, Form1->BitBtn2->Width() - 2 * 2 - glyphWidth(Form1->BitBtn2) - 4},
        {Form1->BitBtn3, Form1->BitBtn3->Width() - 2 * 2 - glyphWidth(Form1->BitBtn3) - 4},
    };
    for (const auto& [control, room] : captions) {
        const forms::TFont& font = control->Font();
        // Checked along with the width because a measurement in a face with other widths would say
        // nothing about Arial.
        EXPECT_THAT(forms::HostFace(font), ::testing::AnyOf("Liberation Sans", "Arimo")) << control->Name();
        EXPECT_LE(forms::TextWidth(font, control->GetText()), room)
            << control->Name() << " '" << control->GetText() << "'";
    }
}

TEST_F(InstallerTest, FormCreateSetsTheFieldsAndMakesTheTemporaryFolder)
{
    StartIn(folders.drive() / "pkgs");
    EXPECT_EQ(Form1->AppMgrPath, kManagerPath);
    // The file fields begin with a backslash and the folder fields below end without one, so
    // folder plus file gives a full path: C:\CorvelTmp and \CVWLAN_11B.ini.
    EXPECT_EQ(Form1->DriverIni, R"(\CVWLAN_11B.ini)");
    EXPECT_EQ(Form1->DriverCab, R"(\CVWLAN_11B.CAB)");
    EXPECT_EQ(Form1->UtilityIni, R"(\CVWLAN_UI.ini)");
    EXPECT_EQ(Form1->UtilityCab, R"(\CVWLAN_UI.CAB)");
    EXPECT_EQ(Form1->TempDir, R"(C:\CorvelTmp)");
    EXPECT_EQ(Form1->SourceDir, R"(C:\pkgs)");
    EXPECT_TRUE(fs::is_directory(Temp()));
    EXPECT_THAT(calls.CallsOf("CreateDirectoryA"), ElementsAre(Call{"CreateDirectoryA", {R"(C:\CorvelTmp)"}}));
}

TEST_F(InstallerTest, AnExistingTemporaryFolderIsReusedUnchanged)
{
    // Makes the temporary folder exist before the form is created, and leaves a file whose loss
    // would show that the folder was emptied or made anew.
    test::WriteFile(Temp() / "other.txt", "kept");
    StartIn(folders.drive());
    EXPECT_THAT(calls.CallsOf("CreateDirectoryA"), IsEmpty());
    EXPECT_EQ(test::ReadFile(Temp() / "other.txt"), "kept");
}

// One install button with the two files of its package.
struct PackageCase {
    const char* button;
    const char* ini;
    const char* cab;
};

// Names a case by its button, cut to 60 characters. Without it GoogleTest would print the bytes of
// the struct, which are pointers.
void PrintTo(const PackageCase& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.button).substr(0, 60));
}

class InstallPackageTest : public InstallerTest, public ::testing::WithParamInterface<PackageCase> {};

// Runs once per install button and pins down the whole sequence of calls for a first install into
// an empty temporary folder.
TEST_P(InstallPackageTest, CopiesThePackageThenStartsTheManagerWithoutWaiting)
{
    const std::string ini = GetParam().ini;
    const std::string cab = GetParam().cab;
    WritePackages(folders.drive() / "pkgs");
    StartIn(folders.drive() / "pkgs");
    // Taken after StartIn, so the creation of the temporary folder is not in the list below.
    const std::size_t mark = calls.calls.size();
    Click(GetParam().button);
    // The INI file is handled before the CAB file. Each target is looked up first and, as it does
    // not exist yet, no DeleteFileA follows. The "0" is CopyFileA's last argument, which lets it
    // overwrite an existing file.
    EXPECT_THAT(CallsSince(mark),
                ElementsAre(Call{"GetFileAttributesA", {R"(C:\CorvelTmp\)" + ini}},
                            Call{"CopyFileA", {R"(C:\pkgs\)" + ini, R"(C:\CorvelTmp\)" + ini, "0"}},
                            Call{"GetFileAttributesA", {R"(C:\CorvelTmp\)" + cab}},
                            Call{"CopyFileA", {R"(C:\pkgs\)" + cab, R"(C:\CorvelTmp\)" + cab, "0"}}));
    EXPECT_EQ(test::ReadFile(Temp() / ini), ini);
    EXPECT_EQ(test::ReadFile(Temp() / cab), cab);
    // ASSERT rather than EXPECT, because the next lines index the first launch.
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].program, "CeAppMgr");
    // The parameters are the manager's path, one blank and the copied INI file, unquoted; the manager
    // splits them at every blank.
    EXPECT_THAT(launches.launches[0].argv,
                ElementsAre("CeAppMgr", R"(C:\Program)", R"(Files\Microsoft)", R"(ActiveSync\CeAppMgr.exe)",
                            R"(C:\CorvelTmp\)" + ini));
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, InstallPackageTest,
                         ::testing::Values(PackageCase{"BitBtn1", "CVWLAN_11B.ini", "CVWLAN_11B.CAB"},
                                           PackageCase{"BitBtn2", "CVWLAN_UI.ini", "CVWLAN_UI.CAB"}));

// With no source files both copies fail, yet the launch goes ahead and names an INI file that does
// not exist; the user sees no message from the form.
TEST_F(InstallerTest, AStartFolderWithoutPackagesStillStartsTheManager)
{
    StartIn(folders.drive() / "empty");
    Click("BitBtn1");
    ASSERT_THAT(launches.launches, SizeIs(1));
    EXPECT_EQ(launches.launches[0].argv.back(), R"(C:\CorvelTmp\CVWLAN_11B.ini)");
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_11B.ini"));
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
}

TEST_F(InstallerTest, ASecondClickReplacesTheCopiesAndStartsTheManagerAgain)
{
    const fs::path start = folders.drive() / "pkgs";
    WritePackages(start, " first");
    StartIn(start);
    Click("BitBtn1");
    // Changes the sources between the clicks, so the content of the copy shows which click wrote
    // it.
    WritePackages(start, " second");
    const std::size_t mark = calls.calls.size();
    Click("BitBtn1");
    // Compared with a first install, a DeleteFileA now stands between the lookup and the copy of
    // each file, because the first click left both copies behind.
    EXPECT_THAT(CallsSince(mark),
                ElementsAre(Call{"GetFileAttributesA", {R"(C:\CorvelTmp\CVWLAN_11B.ini)"}},
                            Call{"DeleteFileA", {R"(C:\CorvelTmp\CVWLAN_11B.ini)"}},
                            Call{"CopyFileA", {R"(C:\pkgs\CVWLAN_11B.ini)", R"(C:\CorvelTmp\CVWLAN_11B.ini)", "0"}},
                            Call{"GetFileAttributesA", {R"(C:\CorvelTmp\CVWLAN_11B.CAB)"}},
                            Call{"DeleteFileA", {R"(C:\CorvelTmp\CVWLAN_11B.CAB)"}},
                            Call{"CopyFileA", {R"(C:\pkgs\CVWLAN_11B.CAB)", R"(C:\CorvelTmp\CVWLAN_11B.CAB)", "0"}}));
    EXPECT_EQ(test::ReadFile(Temp() / "CVWLAN_11B.CAB"), "CVWLAN_11B.CAB second");
    EXPECT_THAT(launches.launches, SizeIs(2));
    // Program and arguments must be the same again; the second launch does not depend on the
    // replaced copies.
    EXPECT_EQ(launches.launches[0], launches.launches[1]);
}

TEST_F(InstallerTest, ADriveRootStartFolderDoublesTheBackslashAndStillCopies)
{
    WritePackages(folders.drive());
    StartIn(folders.drive());
    EXPECT_EQ(Form1->SourceDir, R"(C:\)");
    Click("BitBtn1");
    const auto copies = calls.CallsOf("CopyFileA");
    ASSERT_THAT(copies, SizeIs(2));
    EXPECT_EQ(copies[0].arguments[0], R"(C:\\CVWLAN_11B.ini)");
    EXPECT_EQ(copies[1].arguments[0], R"(C:\\CVWLAN_11B.CAB)");
    EXPECT_EQ(test::ReadFile(Temp() / "CVWLAN_11B.ini"), "CVWLAN_11B.ini");
}

TEST_F(InstallerTest, AStartFolderOutsideTheDriveAndLongerThanThreeHundredBytesWorks)
{
    fs::path start = folders.temp.File("outside");
    // Ten names of 27 characters and two of 28, each with a separator, add 10 * 28 + 2 * 29 = 338
    // characters, well past the 300 checked below.
    for (int i = 0; i < 12; ++i)
        start /= "a-rather-long-folder-name-" + std::to_string(i);
    WritePackages(start);
    StartIn(start);
    EXPECT_GT(Form1->SourceDir.size(), 300u);
    // The folder lies outside the one mapped as drive C, so its desktop path starts at Z instead.
    EXPECT_EQ(Form1->SourceDir.substr(0, 3), R"(Z:\)");
    Click("BitBtn2");
    EXPECT_EQ(test::ReadFile(Temp() / "CVWLAN_UI.CAB"), "CVWLAN_UI.CAB");
}

// Only the driver package was installed, but closing asks for all four files to be deleted,
// including the two utility files that were never copied.
TEST_F(InstallerTest, ClosingRightAfterAnInstallDeletesAllFourCopiesThenTheFolder)
{
    WritePackages(folders.drive() / "pkgs");
    StartIn(folders.drive() / "pkgs");
    Click("BitBtn1");
    const std::size_t mark = calls.calls.size();
    const std::uint64_t before = application.Now();
    Click("BitBtn3");
    // The files must go before RemoveDirectoryA, which removes only an empty folder; the Sleep
    // stands between the two steps.
    EXPECT_THAT(CallsSince(mark),
                ElementsAre(Call{"DeleteFileA", {R"(C:\CorvelTmp\CVWLAN_11B.ini)"}},
                            Call{"DeleteFileA", {R"(C:\CorvelTmp\CVWLAN_11B.CAB)"}},
                            Call{"DeleteFileA", {R"(C:\CorvelTmp\CVWLAN_UI.ini)"}},
                            Call{"DeleteFileA", {R"(C:\CorvelTmp\CVWLAN_UI.CAB)"}}, Call{"Sleep", {"3"}},
                            Call{"RemoveDirectoryA", {R"(C:\CorvelTmp)"}}));
    // The Sleep of 3 accounts for all the time that passes on the application's clock.
    EXPECT_EQ(application.Now() - before, 3u);
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_TRUE(application.Terminated());
    EXPECT_FALSE(Form1->Showing());
}

TEST_F(InstallerTest, ClosingKeepsTheFolderWhenSomethingElseIsInIt)
{
    WritePackages(folders.drive() / "pkgs");
    StartIn(folders.drive() / "pkgs");
    Click("BitBtn2");
    test::WriteFile(Temp() / "other.txt", "x");
    // Cleaning up belongs to closing the form, so this way out deletes the copies just as the Exit
    // button does.
    Form1->Close(); // the window's close box
    // Counted from the start of the test: the install into an empty folder deleted nothing, so all
    // four come from closing.
    EXPECT_THAT(calls.CallsOf("DeleteFileA"), SizeIs(4));
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_UI.ini"));
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_UI.CAB"));
    // Closing deletes just its four known names; the foreign file keeps the folder from being
    // empty, so it stays, and the program still ends.
    EXPECT_TRUE(fs::exists(Temp() / "other.txt"));
    EXPECT_TRUE(application.Terminated());
}

// Started in the temporary folder itself, the packages there are the user's own: nothing is copied onto
// itself and nothing is deleted at the end. Reached through links, it is still the same folder.
class StartedInTempTest : public InstallerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartedInTempTest, KeepsTheUsersPackages)
{
    const bool throughLinks = GetParam();
    // The tag marks these files as the user's, so a changed or replaced one is noticed at the end.
    WritePackages(Temp(), " mine");
    // Start folder and drive are each reached through a link of their own, so their path texts
    // differ although both lead to the same folder. Comparing the texts alone would miss that.
    if (throughLinks) {
        fs::create_directory_symlink(folders.drive(), folders.temp.File("drive-link"));
        fs::create_directory_symlink(Temp(), folders.temp.File("start-link"));
        // Set before StartIn, so the form is created with the linked drive.
        win::SetDesktopDriveFolder(folders.temp.File("drive-link"));
    }
    StartIn(throughLinks ? folders.temp.File("start-link") : Temp());
    Click("BitBtn1");
    Click("BitBtn2");
    Click("BitBtn3");
    EXPECT_THAT(calls.CallsOf("CopyFileA"), IsEmpty());
    EXPECT_THAT(calls.CallsOf("DeleteFileA"), IsEmpty());
    EXPECT_THAT(calls.CallsOf("RemoveDirectoryA"), IsEmpty());
    for (const char* name : {"CVWLAN_11B.ini", "CVWLAN_11B.CAB", "CVWLAN_UI.ini", "CVWLAN_UI.CAB"})
        EXPECT_EQ(test::ReadFile(Temp() / name), std::string(name) + " mine");
    // Leaving out the copies does not leave out the launch: each install button still starts the
    // manager, with the user's own file.
    ASSERT_THAT(launches.launches, SizeIs(2));
    EXPECT_EQ(launches.launches[1].argv.back(), R"(C:\CorvelTmp\CVWLAN_UI.ini)");
    EXPECT_TRUE(application.Terminated());
}

// Two suites of one value each give the runs readable names in the test list.
INSTANTIATE_TEST_SUITE_P(Directly, StartedInTempTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(ThroughLinks, StartedInTempTest, ::testing::Values(true));

// A temporary folder that is a link, or not the user's, could aim the copies and the deletions at
// files elsewhere: it is left alone, and, as with any failed copy, nothing is said.
TEST_F(InstallerTest, ATemporaryFolderThatIsALinkIsNeitherFilledNorEmptied)
{
    const fs::path elsewhere = folders.temp.File("elsewhere");
    WritePackages(elsewhere, " theirs");
    // The link is in place before the program starts, so the form meets an existing folder. A copy
    // through it would replace a file marked " theirs" with one that lacks the mark.
    fs::create_directory_symlink(elsewhere, Temp());
    WritePackages(folders.drive() / "pkgs");
    StartIn(folders.drive() / "pkgs");
    Click("BitBtn1");
    Click("BitBtn3");
    for (const char* name : {"CVWLAN_11B.ini", "CVWLAN_11B.CAB", "CVWLAN_UI.ini", "CVWLAN_UI.CAB"})
        EXPECT_EQ(test::ReadFile(elsewhere / name), std::string(name) + " theirs");
    // is_symlink looks at the link itself, so this shows that closing did not remove it.
    EXPECT_TRUE(fs::is_symlink(Temp()));
    EXPECT_THAT(launches.launches, SizeIs(1));
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
    EXPECT_TRUE(application.Terminated());
}

TEST_F(InstallerTest, ATemporaryFolderOfAnotherUserIsNeitherFilledNorEmptied)
{
    WritePackages(Temp(), " theirs");
    // The owner becomes the next user number, and -1 leaves the group as it is. The call normally
    // fails for an ordinary user, and the test is then skipped. It comes after WritePackages,
    // while the folder is still the user's own.
    if (::chown(Temp().c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "giving a folder to another user needs privileges";
    WritePackages(folders.drive() / "pkgs");
    StartIn(folders.drive() / "pkgs");
    Click("BitBtn2");
    Click("BitBtn3");
    for (const char* name : {"CVWLAN_11B.ini", "CVWLAN_11B.CAB", "CVWLAN_UI.ini", "CVWLAN_UI.CAB"})
        EXPECT_EQ(test::ReadFile(Temp() / name), std::string(name) + " theirs");
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
}

TEST_F(InstallerTest, ALinkInPlaceOfACopyIsNotWrittenThroughNorDeleted)
{
    const fs::path outside = folders.temp.File("outside.ini");
    fs::create_directories(Temp());
    // The target does not exist, so the link dangles; a copy written through it would create
    // outside.ini.
    fs::create_symlink(outside, Temp() / "CVWLAN_11B.ini");
    WritePackages(folders.drive() / "pkgs");
    StartIn(folders.drive() / "pkgs");
    Click("BitBtn1");
    EXPECT_FALSE(fs::exists(outside));
    // Just the linked name is passed over; the other file of the package is copied as usual.
    EXPECT_EQ(test::ReadFile(Temp() / "CVWLAN_11B.CAB"), "CVWLAN_11B.CAB");
    Click("BitBtn3");
    // exists follows a link and is_symlink does not. Together these lines show that the link is
    // still there, the real copy is gone and the target was never created.
    EXPECT_TRUE(fs::is_symlink(Temp() / "CVWLAN_11B.ini"));
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_11B.CAB"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
}

// A start folder whose host name holds a backslash has no desktop path: no other folder's package is
// copied in its place.
TEST_F(InstallerTest, AStartFolderWithoutADesktopPathCopiesNothing)
{
    WritePackages(folders.drive() / "other", " other");
    // On the host the last part is one folder name, since a backslash is an ordinary character
    // there. Read as a desktop path, C:\pkgs\evil\..\..\other would lead to C:\other, where the
    // packages tagged " other" wait.
    const fs::path start = folders.drive() / "pkgs" / R"(evil\..\..\other)";
    WritePackages(start);
    StartIn(start);
    Click("BitBtn1");
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_11B.ini"));
    EXPECT_FALSE(fs::exists(Temp() / "CVWLAN_11B.CAB"));
    EXPECT_THAT(launches.launches, SizeIs(1));
    EXPECT_THAT(application.TakeShownMessages(), IsEmpty());
}

TEST_F(InstallerTest, AMissingManagerGetsOnlyTheShellsMessage)
{
    // Lets the launch fail as for a program that is not found.
    launches.result = ENOENT;
    StartIn(folders.drive());
    Click("BitBtn1");
    const std::vector<forms::ShownMessage> shown = application.TakeShownMessages();
    // Exactly one message: the form adds none of its own, neither for the failed launch nor for
    // the packages missing from this start folder.
    ASSERT_THAT(shown, SizeIs(1));
    EXPECT_EQ(shown[0].caption, "CeAppMgr");
    EXPECT_EQ(shown[0].text, "Cannot find 'CeAppMgr'. Make sure you typed the name correctly, and then try again.");
}

} // namespace
