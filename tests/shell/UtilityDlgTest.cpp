// The main dialog's start-up: choosing the adapter, the sheet over the dialog, lazy page windows, and how
// the dialog ends when there is nothing to show.
#include "platform/framework/Automation.h"
#include "resources/UtilityTemplate102Ids.h"
#include "shell/CUtilityApp.h"
#include "shell/CUtilityDlg.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/InProcessDriver.h"

#include "driver/host/InProcess.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Transport.h"

namespace shelltest {
namespace {

namespace automation = fw::automation;
using namespace resources::utility_template102;

class UtilityDlgTest : public ShellTest {
protected:
    // Closes the window while the loop, the store and the relay of the base fixture still exist. A
    // driver declared in the test body is already gone by then.
    ~UtilityDlgTest() override
    {
        if (dlg.GetSafeHwnd() != nullptr)
            dlg.DestroyWindow();
    }

    // Modeless, so that the test can look at the dialog between its steps; shown, so that the user can
    // reach its controls.
    void Start()
    {
        // Create runs the dialog's initialization before it returns, so the adapter has been
        // chosen, or the dialog is ending, when Start comes back. The driver must therefore be set
        // up before Start.
        ASSERT_TRUE(dlg.Create(CUtilityDlg::IDD));
        dlg.ShowWindow(SW_SHOW);
    }

    std::vector<CString> ComboItems() { return automation::Control(&dlg, IDC_ADAPTER_LIST).items; }

    // Built after the base fixture, whose constructor registers the templates the dialog needs,
    // and destroyed before it.
    CUtilityDlg dlg;
};

TEST_F(UtilityDlgTest, OneWirelessAdapterShowsTheSheetOnStatusAtOnce)
{
    // The wired adapter comes first, so taking simply the first binding would fail this test.
    test::InProcessDriver driver({{u"ETHER1", WiredMiniport()}, {u"WRX50401", WirelessMiniport()}});
    Start();

    EXPECT_FALSE(dlg.IsEnding());
    EXPECT_EQ(dlg.GetAdapterName(), CString(u"WRX50401"));
    ASSERT_NE(dlg.GetAdapter(), nullptr);
    CPropertySheet& sheet = dlg.GetSheet();
    ASSERT_NE(sheet.GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet.GetParent(), &dlg);
    // Both bits are masked and compared together, so a sheet that is a child but hidden fails.
    EXPECT_EQ(sheet.GetStyle() & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(automation::ActivePageCaption(&dlg), CString(u"Status"));

    // The sheet covers the list and its button.
    CRect sheetRect;
    CRect buttonRect;
    // Window rectangles are in screen coordinates, so those of the sheet and of the button can be
    // compared directly; the four checks together say that the button lies wholly inside the
    // sheet.
    sheet.GetWindowRect(&sheetRect);
    dlg.GetDlgItem(IDC_ADAPTER_OK)->GetWindowRect(&buttonRect);
    EXPECT_LE(sheetRect.left, buttonRect.left);
    EXPECT_LE(sheetRect.top, buttonRect.top);
    EXPECT_GE(sheetRect.right, buttonRect.right);
    EXPECT_GE(sheetRect.bottom, buttonRect.bottom);
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(UtilityDlgTest, TabsFollowThePageOrderWithTheTemplateCaptions)
{
    test::InProcessDriver driver({{u"WRX50401", WirelessMiniport()}});
    Start();
    CPropertySheet& sheet = dlg.GetSheet();
    // Stops the test before GetPage is asked for a page that doesn't exist.
    ASSERT_EQ(sheet.GetPageCount(), 5);
    const char16_t* const captions[] = {u"Status", u"Statistics", u"Site Survey", u"Radio", u"About"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sheet.GetPage(i)->GetCaption(), CString(captions[i])) << i;
}

TEST_F(UtilityDlgTest, AboutPageWindowWaitsForItsTab)
{
    test::InProcessDriver driver({{u"WRX50401", WirelessMiniport()}});
    Start();
    CPropertySheet& sheet = dlg.GetSheet();
    // Pages 0 to 3 have their windows from the start; page 4 gets its own when its tab is first
    // selected.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(sheet.GetPage(i)->GetSafeHwnd(), nullptr) << "page " << i;
    EXPECT_EQ(sheet.GetPage(4)->GetSafeHwnd(), nullptr);

    ASSERT_TRUE(automation::SelectTab(&dlg, 4));
    EXPECT_NE(sheet.GetPage(4)->GetSafeHwnd(), nullptr);
    EXPECT_EQ(automation::ActivePageCaption(&dlg), CString(u"About"));
}

TEST_F(UtilityDlgTest, SeveralAdaptersAreSortedAndOkTakesTheSelectionOfThatMoment)
{
    // ZETA1 is bound before ALPHA1 so that the order of the list can come from sorting alone, and
    // ETHER1 has to drop out for lack of an 802.11 answer.
    test::InProcessDriver driver(
        {{u"ZETA1", WirelessMiniport()}, {u"ETHER1", WiredMiniport()}, {u"ALPHA1", WirelessMiniport()}});
    Start();

    EXPECT_EQ(ComboItems(), (std::vector<CString>{u"ALPHA1", u"ZETA1"}));
    EXPECT_EQ(automation::Control(&dlg, IDC_ADAPTER_LIST).selection, 0);
    // With two candidates nothing is opened yet: the sheet and the adapter wait for OK.
    EXPECT_EQ(dlg.GetSheet().GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.GetAdapter(), nullptr);
    EXPECT_FALSE(dlg.IsEnding());

    // Index 1 is ZETA1, not the preselected ALPHA1, so the check below fails if OK used the
    // initial selection.
    ASSERT_TRUE(automation::ChooseComboIndex(&dlg, IDC_ADAPTER_LIST, 1));
    ASSERT_TRUE(automation::Click(&dlg, IDC_ADAPTER_OK));

    EXPECT_EQ(dlg.GetAdapterName(), CString(u"ZETA1"));
    EXPECT_NE(dlg.GetAdapter(), nullptr);
    EXPECT_NE(dlg.GetSheet().GetSafeHwnd(), nullptr);
    EXPECT_EQ(automation::ActivePageCaption(&dlg), CString(u"Status"));
}

TEST_F(UtilityDlgTest, OkUnderTheSheetDoesNotReplaceTheAdapter)
{
    test::InProcessDriver driver({{u"B", WirelessMiniport()}, {u"A", WirelessMiniport()}});
    Start();
    // The list is sorted to A, B with A preselected, so this click opens A.
    ASSERT_TRUE(automation::Click(&dlg, IDC_ADAPTER_OK));
    CCardAdapter* const first = dlg.GetAdapter();
    ASSERT_NE(first, nullptr);
    // The sheet now covers the button, so the command is sent straight to the dialog, as a stray
    // key press might do.
    dlg.SendMessage(WM_COMMAND, IDC_ADAPTER_OK, 0);
    EXPECT_EQ(dlg.GetAdapter(), first);
    EXPECT_EQ(dlg.GetAdapterName(), CString(u"A"));
}

TEST_F(UtilityDlgTest, NoWirelessAdapterEndsWithoutAMessage)
{
    test::InProcessDriver driver({{u"ETHER1", WiredMiniport()}});
    Start();
    EXPECT_TRUE(dlg.IsEnding());
    // The result is the same IDOK as after an ordinary close.
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.GetSheet().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(prompts.texts.empty());
}

TEST_F(UtilityDlgTest, ProtocolDriverThatCannotBeOpenedShowsTwoMessagesThenEnds)
{
    pcandis4::SetDaemonSocketPath(std::string());
    // With neither a socket path nor a loader there is no driver to open, so the start-up runs
    // into both errors in turn.
    pcandis4::RegisterDriverLoader(nullptr);
    Start();
    // The whole list is compared, so the order of the two messages matters and a third one would
    // fail.
    EXPECT_EQ(prompts.texts,
              (std::vector<CString>{u"Can not open control channel!!", u"W32N_EnumProtocolBindings Error!!"}));
    EXPECT_TRUE(dlg.IsEnding());
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

TEST_F(UtilityDlgTest, ApplicationRunsTheDialogModallyAndEndsAfterIt)
{
    test::InProcessDriver driver({{u"WRX50401", WirelessMiniport()}});
    CUtilityApp app;
    int turns = 0;
    CString seenCaption;
    // InitInstance returns only after the modal dialog has ended, so the caption is taken here,
    // while the window still exists.
    loop.SetIdleHandler([&](int) {
        ++turns;
        CWnd* const main = AfxGetMainWnd();
        seenCaption = automation::ActivePageCaption(main);
        return automation::CloseWindow(main);
    });
    // FALSE tells the framework to exit without starting a message loop of its own, since the
    // dialog has already run.
    EXPECT_FALSE(app.InitInstance());
    loop.SetIdleHandler(nullptr);
    // One idle turn means that the first close request was enough to end the dialog.
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(seenCaption, CString(u"Status"));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

} // namespace
} // namespace shelltest
