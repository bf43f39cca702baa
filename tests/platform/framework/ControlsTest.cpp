/*
 * Drives the controls of one test dialog, created anew for each test, through two routes: calls on
 * the control objects, as program code makes them, and the automation functions, which act as the
 * user. The dialog's log records the notifications it receives, which is how the tests tell the
 * two routes apart. Tests that act as the user show the dialog first. The expected return values
 * and indexes follow the Win32 controls.
 */
#include "TestTemplates.h"

#include "platform/framework/Automation.h"

namespace fwtest {
namespace {

class ControlsTest : public FrameworkTest {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(kControlsDialog)); }
    template <typename T>
    T& Item(int id)
    {
        // dynamic_cast gives null for a control of another class as well as for an unknown id, and
        // the failure text names the id.
        auto* control = dynamic_cast<T*>(dlg.GetDlgItem(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return *control;
    }
    CRecordingDialog dlg;
};

TEST_F(ControlsTest, GetDlgItemGivesAnObjectOfTheControlsClass)
{
    EXPECT_NE(dynamic_cast<CEdit*>(dlg.GetDlgItem(kEdit)), nullptr);
    EXPECT_NE(dynamic_cast<CComboBox*>(dlg.GetDlgItem(kSortedList)), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(kRadioA)), nullptr);
    EXPECT_NE(dynamic_cast<CListCtrl*>(dlg.GetDlgItem(kList)), nullptr);
    EXPECT_NE(dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(kBar)), nullptr);
    EXPECT_NE(dynamic_cast<CStatic*>(dlg.GetDlgItem(kSunken)), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(kList)->GetDlgCtrlID(), kList);
}

TEST_F(ControlsTest, TemplateStylesHideAndDisableControls)
{
    dlg.ShowWindow(SW_SHOW);
    EXPECT_FALSE(dlg.GetDlgItem(kHidden)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(kGo)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(kDisabled)->IsWindowEnabled());
    dlg.GetDlgItem(kDisabled)->EnableWindow(TRUE);
    EXPECT_TRUE(dlg.GetDlgItem(kDisabled)->IsWindowEnabled());
}

TEST_F(ControlsTest, ValuesSetByCodeSendNoNotificationButTheUsersActionsDo)
{
    dlg.ShowWindow(SW_SHOW);
    auto& sorted = Item<CComboBox>(kSortedList);
    sorted.AddString(u"one");
    sorted.AddString(u"two");
    sorted.SetCurSel(1);
    dlg.SetDlgItemText(kEdit, u"typed by code");
    Item<CButton>(kCheck).SetCheck(BST_CHECKED);
    Item<CButton>(kRadioB).SetCheck(BST_CHECKED);
    // Nothing may be logged up to here, or the exact list below would hold extra entries.
    EXPECT_TRUE(dlg.log.empty());

    EXPECT_TRUE(fw::automation::ChooseComboIndex(&dlg, kSortedList, 0));
    EXPECT_TRUE(fw::automation::TypeText(&dlg, kEdit, u"typed by hand"));
    EXPECT_TRUE(fw::automation::Click(&dlg, kCheck));
    EXPECT_TRUE(fw::automation::Click(&dlg, kRadioB));
    EXPECT_TRUE(fw::automation::TypeText(&dlg, kEditCombo, u"x"));
    // One entry for each user action, in order; typing a whole text counts as a single change.
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"sorted-selchange", "edit-change", "check", "radioB", "combo-edit"}));
    EXPECT_EQ(sorted.GetCurSel(), 0);
    CString text;
    dlg.GetDlgItemText(kEdit, text);
    EXPECT_EQ(text, CString(u"typed by hand"));
    // The box was checked by code above, so the user's click toggles it off.
    EXPECT_EQ(Item<CButton>(kCheck).GetCheck(), BST_UNCHECKED);
}

TEST_F(ControlsTest, SortedComboInsertsInCaseInsensitiveOrder)
{
    auto& sorted = Item<CComboBox>(kSortedList);
    EXPECT_EQ(sorted.AddString(u"b"), 0);
    EXPECT_EQ(sorted.AddString(u"C"), 1);
    EXPECT_EQ(sorted.AddString(u"a"), 0);
    // The list is a, b, C at this point. B equals b when case is ignored, so it goes after b and
    // before C, at index 2.
    EXPECT_EQ(sorted.AddString(u"B"), 2);
    std::vector<CString> items;
    for (int i = 0; i < sorted.GetCount(); ++i) {
        CString item;
        sorted.GetLBText(i, item);
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<CString>{u"a", u"b", u"B", u"C"}));
    EXPECT_EQ(sorted.GetCurSel(), CB_ERR);
    // The search ignores case and selects what it finds, here "C" at index 3.
    EXPECT_EQ(sorted.SelectString(-1, u"c"), 3);
    // "Exact" means the whole text, not its case: "b" at 1 is met before "B" at 2.
    EXPECT_EQ(sorted.FindStringExact(-1, u"B"), 1);
    // The search starts after the given index, so it skips the "b" at 1.
    EXPECT_EQ(sorted.FindString(1, u"b"), 2);
    // The return value is the number of items left, not the index. The deleted item was the
    // selected one, so no selection remains.
    EXPECT_EQ(sorted.DeleteString(3), 3);
    EXPECT_EQ(sorted.GetCurSel(), CB_ERR);
    sorted.SetCurSel(1);
    // An index out of range reports an error and also clears the selection made just before.
    EXPECT_EQ(sorted.SetCurSel(9), CB_ERR);
    EXPECT_EQ(sorted.GetCurSel(), CB_ERR);
}

TEST_F(ControlsTest, UnsortedComboKeepsTheTemplateListAndAppends)
{
    auto& combo = Item<CComboBox>(kEditCombo);
    // The template's list already holds two items, so the appended one gets index 2.
    EXPECT_EQ(combo.AddString(u"mike"), 2);
    EXPECT_EQ(combo.InsertString(0, u"first"), 0);
    CString item;
    combo.GetLBText(1, item);
    EXPECT_EQ(item, CString(u"zulu"));
    combo.DeleteString(0);
    combo.GetLBText(0, item);
    EXPECT_EQ(item, CString(u"zulu"));
    // Three items are left, so index 5 is past the end.
    EXPECT_EQ(combo.GetLBText(5, item), CB_ERR);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlsTest, AutoWidthWithHeaderCountsTheHeaderAndTheCells)
{
    auto& list = Item<CListCtrl>(kList);
    list.InsertColumn(0, u"Support Rates");
    list.InsertColumn(1, u"CH");
    // On Windows, sizing by header stretches the last column to fill the control; this third
    // column keeps the two measured ones from being last.
    list.InsertColumn(2, u"Last");
    list.InsertItem(0, u"1M");
    list.SetItemText(0, 1, u"a much longer cell than the header");
    list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    int headerWide = list.GetColumnWidth(0);
    int cellWide = list.GetColumnWidth(1);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    int cellsOnly = list.GetColumnWidth(0);
    EXPECT_GT(headerWide, cellsOnly); // "Support Rates" is wider than "1M"
    EXPECT_GT(cellWide, headerWide);  // the long cell is wider than any header

    // Without cells the header "CH" alone sets the width, so the column has to shrink but not
    // vanish.
    list.DeleteAllItems();
    list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    EXPECT_LT(list.GetColumnWidth(1), cellWide);
    EXPECT_GT(list.GetColumnWidth(1), 0);
}

TEST_F(ControlsTest, ListRowsHoldTheirCellTexts)
{
    auto& list = Item<CListCtrl>(kList);
    // A row cannot be inserted before the list has a column.
    EXPECT_EQ(list.InsertItem(0, u"no columns yet"), -1);
    list.InsertColumn(0, u"SSID");
    list.InsertColumn(1, u"BSSID");
    EXPECT_EQ(list.InsertItem(0, u"second"), 0);
    EXPECT_EQ(list.InsertItem(0, u"first"), 0);
    // An index past the end is cut to the end, so the row lands at 2 and not at 7.
    EXPECT_EQ(list.InsertItem(7, u"third"), 2);
    EXPECT_TRUE(list.SetItemText(1, 1, u"00-11"));
    // The rows are 0 to 2; setting a cell does not create row 3.
    EXPECT_FALSE(list.SetItemText(3, 0, u"none"));
    EXPECT_EQ(list.GetItemText(1, 0), CString(u"second"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(u"00-11"));
    EXPECT_EQ(list.GetItemCount(), 3);
    // The call returns the style from before, which is 0 for a new list.
    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(fw::automation::DoubleClickListRow(&dlg, kList, 2));
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"dblclk:2"}));
    // The double click selects the row as well as notifying the dialog.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ControlsTest, ClickingARadioButtonUnchecksOnlyItsGroup)
{
    dlg.ShowWindow(SW_SHOW);
    Item<CButton>(kRadioA).SetCheck(BST_CHECKED);
    // A second checked button outside the group, to show that the click below stops at the group's
    // border.
    Item<CButton>(kAfterGroup).SetCheck(BST_CHECKED);
    EXPECT_TRUE(fw::automation::Click(&dlg, kRadioB));
    EXPECT_EQ(Item<CButton>(kRadioA).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Item<CButton>(kRadioB).GetCheck(), BST_CHECKED);
    EXPECT_EQ(Item<CButton>(kAfterGroup).GetCheck(), BST_CHECKED);
    // By code only the one button changes.
    Item<CButton>(kRadioC).SetCheck(BST_CHECKED);
    EXPECT_EQ(Item<CButton>(kRadioB).GetCheck(), BST_CHECKED);
    // Clicking the checked button keeps it checked.
    EXPECT_TRUE(fw::automation::Click(&dlg, kRadioC));
    EXPECT_EQ(Item<CButton>(kRadioC).GetCheck(), BST_CHECKED);
    // B and C were both checked by then, so a click on a checked button still clears the rest of
    // its group.
    EXPECT_EQ(Item<CButton>(kRadioB).GetCheck(), BST_UNCHECKED);
}

TEST_F(ControlsTest, MultiLineEditKeepsCrLfAndShowsUpperCase)
{
    dlg.SetDlgItemText(kOutput, u"0000:\tab cd\r\n0008:\tef\r\n");
    CString text;
    dlg.GetDlgItemText(kOutput, text);
    EXPECT_EQ(text, CString(u"0000:\tAB CD\r\n0008:\tEF\r\n"));
    // Two line breaks make three lines: the empty one after the last break counts.
    EXPECT_EQ(Item<CEdit>(kOutput).GetLineCount(), 3);
}

TEST_F(ControlsTest, LineScrollMovesTheFirstVisibleLine)
{
    dlg.ShowWindow(SW_SHOW);
    CString dump;
    // Enough lines to leave room for scrolling down by five.
    for (int i = 0; i < 40; ++i)
        dump += FormatString(u"%04d:\tline\r\n", i);
    dlg.SetDlgItemText(kOutput, dump);
    auto& output = Item<CEdit>(kOutput);
    EXPECT_EQ(output.GetFirstVisibleLine(), 0);
    output.LineScroll(5);
    EXPECT_EQ(output.GetFirstVisibleLine(), 5);
    // Setting the text again starts from the top, as a refill of the dump does.
    dlg.SetDlgItemText(kOutput, dump);
    EXPECT_EQ(output.GetFirstVisibleLine(), 0);
}

TEST_F(ControlsTest, EditSelectionAndReplacement)
{
    auto& edit = Item<CEdit>(kEdit);
    edit.SetWindowText(u"hello world");
    // The end position is exclusive: 6 to 11 covers the five letters of "world".
    edit.SetSel(6, 11);
    edit.ReplaceSel(u"there");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(u"hello there"));
    edit.SetLimitText(4);
    EXPECT_EQ(edit.GetLimitText(), 4u);
    EXPECT_TRUE(dlg.log.empty());
}

// Text set by code shows from its start with nothing selected, also when the box already holds that text.
TEST_F(ControlsTest, TextSetByCodeShowsFromItsStart)
{
    const CString text(u"Connected: 00-0A-1B-2C-3D-4E and a good deal more text than the box can show");
    struct Case {
        const char* name;
        const char16_t* before; // the box's text before
        int selStart;           // what was selected in it
        int selEnd;
    };
    // Setting a text that is already there must still reset the selection, so a shortcut for equal
    // text would fail the second and third cases. Their pointers lead into text, which has to stay
    // unchanged.
    const Case cases[] = {
        {"new text", u"", 0, 0},
        {"the same text, caret at its end", text.c_str(), -1, -1},
        {"the same text, a part selected", text.c_str(), 3, 9},
        {"other text, a part selected", u"Disconnected", 2, 5},
    };
    auto& edit = Item<CEdit>(kEdit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(c.before);
        edit.SetSel(c.selStart, c.selEnd);
        edit.SetWindowText(text);
        // Starting from -1 makes a GetSel that writes nothing fail the checks for 0.
        int start = -1;
        int end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 0);
        CString shown;
        edit.GetWindowText(shown);
        EXPECT_EQ(shown, text);
    }
    EXPECT_TRUE(dlg.log.empty());
}

TEST_F(ControlsTest, ProgressBarClampsToItsRangeAndReturnsThePreviousPosition)
{
    auto& bar = Item<CProgressCtrl>(kBar);
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.SetPos(40), 0);
    // 250 is cut to the upper end, 100, while the call returns the 40 set before.
    EXPECT_EQ(bar.SetPos(250), 40);
    EXPECT_EQ(bar.GetPos(), 100);
    // A new range moves the position into it at once: 100 becomes 10.
    bar.SetRange32(-10, 10);
    EXPECT_EQ(bar.GetPos(), 10);
    int lower = 0;
    int upper = 0;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, -10);
    EXPECT_EQ(upper, 10);
}

} // namespace
} // namespace fwtest
