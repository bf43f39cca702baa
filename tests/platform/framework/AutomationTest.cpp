/*
 * Drives a dialog the way a user would and reads back what it shows, all through the automation
 * functions. The AutomationTest cases start from a created and shown controls dialog whose log
 * holds the notifications it received, so a test can tell an action that arrived from one that was
 * refused. The close tests work differently: DoModal blocks the test body, so they act from the
 * loop's idle handler, which runs inside the modal loop.
 */
#include "TestTemplates.h"

#include "platform/framework/Automation.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace fwtest {
namespace {

namespace automation = fw::automation;

class AutomationTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // dialog without a window.
        ASSERT_TRUE(dlg.Create(kControlsDialog));
        // The user actions are refused while the dialog is hidden, so it has to be shown before a
        // test can click.
        dlg.ShowWindow(SW_SHOW);
    }
    CRecordingDialog dlg;
};

TEST_F(AutomationTest, ControlsReportKindTextStateAndItems)
{
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(kSortedList));
    combo->AddString(u"beta");
    combo->AddString(u"alpha");
    // The list sorts, so index 1 is beta although it was added first: alpha is 0 and beta is 1.
    combo->SetCurSel(1);
    std::vector<automation::ControlState> controls = automation::Controls(&dlg);
    ASSERT_EQ(controls.size(), 16u);
    EXPECT_EQ(controls[0].id, kEdit);
    EXPECT_EQ(controls[0].kind, CString(u"edit"));
    // The indexes are positions in the returned vector, not control ids. A change to the
    // template's controls can shift them as well as the count of 16.
    const automation::ControlState& sorted = controls[2];
    EXPECT_EQ(sorted.kind, CString(u"combobox"));
    EXPECT_EQ(sorted.items, (std::vector<CString>{u"alpha", u"beta"}));
    EXPECT_EQ(sorted.selection, 1);
    EXPECT_EQ(sorted.text, CString(u"beta"));
    automation::ControlState go = automation::Control(&dlg, kGo);
    EXPECT_EQ(go.kind, CString(u"button"));
    EXPECT_EQ(go.text, CString(u"&Go"));
    // CRect holds left, top, right and bottom, so the button is 53 wide and 21 high.
    EXPECT_EQ(go.rect, CRect(7, 112, 60, 133));
    EXPECT_EQ(automation::Control(&dlg, kRadioA).kind, CString(u"radio"));
    EXPECT_EQ(automation::Control(&dlg, kRadioA).checked, 0);
    EXPECT_FALSE(automation::Control(&dlg, kHidden).visible);
    EXPECT_FALSE(automation::Control(&dlg, kDisabled).enabled);
    EXPECT_EQ(automation::Control(&dlg, kBar).position, 0);
}

TEST_F(AutomationTest, ListViewStateHoldsColumnsAndRows)
{
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(kList));
    list->InsertColumn(0, u"SSID");
    list->InsertColumn(1, u"CH");
    list->InsertItem(0, u"home");
    list->SetItemText(0, 1, u"6");
    automation::ControlState state = automation::Control(&dlg, kList);
    EXPECT_EQ(state.columns, (std::vector<CString>{u"SSID", u"CH"}));
    EXPECT_EQ(state.rows, (std::vector<std::vector<CString>>{{u"home", u"6"}}));
    // Inserting a row does not select it, and -1 stands for no selected row.
    EXPECT_EQ(state.selection, -1);
}

TEST_F(AutomationTest, DisabledHiddenAndMissingControlsRefuseTheUser)
{
    EXPECT_FALSE(automation::Click(&dlg, kDisabled));
    EXPECT_FALSE(automation::Click(&dlg, kHidden));
    EXPECT_FALSE(automation::Click(&dlg, 4711));
    EXPECT_FALSE(automation::TypeText(&dlg, kOutput, u"read-only"));
    // Nothing has been added to this list, so there is no entry 0 to choose, although the control
    // itself is visible and enabled.
    EXPECT_FALSE(automation::ChooseComboIndex(&dlg, kSortedList, 0));
    dlg.GetDlgItem(kGo)->EnableWindow(FALSE);
    EXPECT_FALSE(automation::Click(&dlg, kGo));
    dlg.GetDlgItem(kGo)->EnableWindow(TRUE);
    dlg.ShowWindow(SW_HIDE);
    // The button is enabled again here; it is the hidden dialog around it that makes the click
    // fail.
    EXPECT_FALSE(automation::Click(&dlg, kGo));
    // Seven refused actions came before this, and none of them may have reached a handler. The
    // accepted click below then shows that the log does record.
    EXPECT_TRUE(dlg.log.empty());
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(automation::Click(&dlg, kGo));
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"go"}));
}

TEST_F(AutomationTest, TopLevelWindowsListTheNewestLast)
{
    CDialog second(kPlainDialog);
    ASSERT_TRUE(second.Create(kPlainDialog));
    second.ShowWindow(SW_SHOW);
    std::vector<CWnd*> windows = automation::TopLevelWindows();
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(windows.back(), &second);
    EXPECT_EQ(automation::TopmostWindow(), &second);
    // The dialog is visible already, yet showing it again brings it in front of the newer window.
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(automation::TopmostWindow(), &dlg);
    EXPECT_EQ(automation::Caption(&dlg), CString(u"Controls"));
}

// Pairs a dialog template with the value DoModal must return when the window is closed by its
// caption button.
struct CloseCase {
    UINT templateId;
    INT_PTR result;
};

class CloseWindowTest : public FrameworkTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWindowTest, CaptionButtonEndsTheModalDialog)
{
    CDialog modal(GetParam().templateId);
    // The handler captures the dialog by reference and closes it from within DoModal, which is the
    // only point where this test gets control while the dialog runs.
    loop.SetIdleHandler([&](int) { return automation::CloseWindow(&modal); });
    EXPECT_EQ(modal.DoModal(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(CaptionKinds, CloseWindowTest,
                         ::testing::Values(CloseCase{kCaptionOkDialog, IDOK}, CloseCase{kPlainDialog, IDCANCEL}));

TEST_F(AutomationTest, WindowRendersToPng)
{
    const test::TempFolder folder;
    const std::filesystem::path file = folder.File("framework-shot.png");
    EXPECT_TRUE(automation::SavePng(&dlg, file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    fw::Image shot = automation::Grab(&dlg);
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(shot.width, client.Width());
    // The last valid pixel is at width - 1 and height - 1. It shows the plain dialog background,
    // so the image is filled right to its far corner.
    EXPECT_EQ(shot.Pixel(client.Width() - 1, client.Height() - 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(automation::Render(&dlg));
    EXPECT_FALSE(automation::Render(nullptr));
}

} // namespace
} // namespace fwtest
