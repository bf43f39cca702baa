/*
 * Tests the transfer between a dialog's members and its controls, which UpdateData runs through
 * DoDataExchange: FALSE writes the members to the controls and TRUE reads them back. A number that
 * does not convert shows a message, ends the exchange at that point and makes UpdateData return
 * FALSE, which in turn keeps OnOK from closing the dialog. The prompt recorder collects those
 * messages so that the tests can compare their texts.
 */
#include "TestTemplates.h"

#include <climits>

namespace fwtest {
namespace {

// A progress bar subclass that sees the set-position messages in its own map.
class CWatchedBar : public CProgressCtrl {
public:
    // Holds the requested positions in the order they arrived.
    std::vector<int> positions;

protected:
    afx_msg LRESULT OnSetPos(WPARAM wParam, LPARAM lParam)
    {
        positions.push_back(static_cast<int>(wParam));
        // Passing the message on is what moves the bar; without this the handler would record the
        // position and swallow it.
        return DefWindowProc(PBM_SETPOS, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWatchedBar, CProgressCtrl)
ON_MESSAGE(PBM_SETPOS, OnSetPos)
END_MESSAGE_MAP()

class CExchangeDialog : public CDialog {
public:
    CExchangeDialog() : CDialog(kControlsDialog) {}
    int number = 0;
    UINT count = 0;
    // Chooses which member shares the kNumber control, so one dialog can test the signed and the
    // unsigned conversion.
    bool exchangeCount = false;
    CString text;
    // The index of the checked button within its group, or -1 when none is checked.
    int radio = -1;
    int check = 0;
    int choice = -1;
    CWatchedBar bar;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kBar, bar);
        // The number is exchanged before the text and the other values. As a bad number ends the
        // exchange, the members after it keep their old values.
        if (exchangeCount)
            DDX_Text(pDX, kNumber, count);
        else
            DDX_Text(pDX, kNumber, number);
        DDX_Text(pDX, kEdit, text);
        DDX_Radio(pDX, kRadioA, radio);
        DDX_Check(pDX, kCheck, check);
        DDX_CBIndex(pDX, kEditCombo, choice);
    }
};

class DataExchangeTest : public FrameworkTest {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(kControlsDialog)); }
    CExchangeDialog dlg;
    win::PromptRecorder prompts;
};

// The value is wide enough for both INT_MIN and 4294967295, so signed and unsigned cases share
// this type.
struct NumberCase {
    const char16_t* text;
    bool ok;
    long long value;
};

TEST_F(DataExchangeTest, IntegerTextsConvertOrFailWithTheStandardMessage)
{
    // Blanks around the number and a leading plus are accepted. A fraction, trailing letters, a
    // hexadecimal prefix, a lone minus and an empty text are not, nor is 2147483648, one above
    // INT_MAX.
    const NumberCase cases[] = {
        {u"42", true, 42},
        {u" -7 ", true, -7},
        {u"+3", true, 3},
        {u"-2147483648", true, INT_MIN},
        {u"2147483647", true, INT_MAX},
        {u"2147483648", false, 0},
        {u"", false, 0},
        {u"4x", false, 0},
        {u"1.5", false, 0},
        {u"-", false, 0},
        {u"0x10", false, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        prompts.texts.clear();
        // The starting value occurs in no case, so it shows that a failed conversion leaves the
        // member untouched.
        dlg.number = 99;
        dlg.SetDlgItemText(kNumber, c.text);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE);
        EXPECT_EQ(dlg.number, c.ok ? c.value : 99);
        EXPECT_EQ(prompts.texts, c.ok ? std::vector<CString>{} : std::vector<CString>{fw::kIntegerMessage});
    }
}

TEST_F(DataExchangeTest, UnsignedTextsRejectNegativeAndOversizedNumbers)
{
    dlg.exchangeCount = true;
    // The largest accepted value is 2^32 - 1. The text -1 must fail instead of wrapping round to
    // that same number.
    const NumberCase cases[] = {{u"4294967295", true, 4294967295LL},
                                {u"0", true, 0},
                                {u"-1", false, 0},
                                {u"4294967296", false, 0}};
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        prompts.texts.clear();
        dlg.count = 5;
        dlg.SetDlgItemText(kNumber, c.text);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.ok ? TRUE : FALSE);
        EXPECT_EQ(dlg.count, c.ok ? static_cast<UINT>(c.value) : 5u);
        EXPECT_EQ(prompts.texts, c.ok ? std::vector<CString>{} : std::vector<CString>{fw::kUnsignedMessage});
    }
}

TEST_F(DataExchangeTest, AFailedExchangeSkipsTheRestAndOkKeepsTheDialogOpen)
{
    dlg.SetDlgItemText(kNumber, u"seven");
    dlg.SetDlgItemText(kEdit, u"not taken");
    dlg.text = u"before";
    // OnOK reads the controls first. "seven" fails, so the text is not taken, one message appears
    // and the dialog stays open for a correction.
    dlg.OnOK();
    EXPECT_EQ(dlg.text, CString(u"before"));
    EXPECT_FALSE(dlg.IsEnding());
    EXPECT_EQ(prompts.texts.size(), 1u);
    dlg.SetDlgItemText(kNumber, u"7");
    dlg.OnOK();
    EXPECT_TRUE(dlg.IsEnding());
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.text, CString(u"not taken"));
}

TEST_F(DataExchangeTest, MembersReachTheControlsAndComeBack)
{
    dlg.number = -12;
    dlg.text = u"ssid";
    // The index counts from the first button of the group, so 2 checks kRadioC.
    dlg.radio = 2;
    dlg.check = BST_CHECKED;
    dlg.choice = 1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CString shown;
    dlg.GetDlgItemText(kNumber, shown);
    EXPECT_EQ(shown, CString(u"-12"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioC), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioA), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(dlg.IsDlgButtonChecked(kAfterGroup), static_cast<UINT>(BST_UNCHECKED));

    // The members get other values before the read, so the matches below can only come from the
    // controls.
    dlg.number = 0;
    dlg.text.Empty();
    dlg.radio = -1;
    dlg.check = 0;
    dlg.choice = -1;
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.number, -12);
    EXPECT_EQ(dlg.text, CString(u"ssid"));
    EXPECT_EQ(dlg.radio, 2);
    EXPECT_EQ(dlg.check, BST_CHECKED);
    EXPECT_EQ(dlg.choice, 1);
}

TEST_F(DataExchangeTest, RadioGroupWithNothingCheckedReadsMinusOne)
{
    dlg.radio = -1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    dlg.radio = 0;
    // This button lies outside the group and must not be counted as index 3. The 0 set above has
    // to be replaced by -1.
    dlg.CheckDlgButton(kAfterGroup, BST_CHECKED);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.radio, -1);
}

TEST_F(DataExchangeTest, ControlExchangeAttachesTheMemberToTheControl)
{
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    // The lookup now returns the dialog's own member, so a call through either one reaches the
    // subclass and its message map.
    EXPECT_EQ(dlg.GetDlgItem(kBar), &dlg.bar);
    dlg.bar.SetPos(30);
    dlg.bar.SetPos(60);
    EXPECT_EQ(dlg.bar.positions, (std::vector<int>{30, 60}));
    EXPECT_EQ(dlg.bar.GetPos(), 60);
    dlg.DestroyWindow();
    // Destroying the dialog also clears the member's window handle, although the object lives on
    // as part of the dialog object.
    EXPECT_EQ(dlg.bar.GetSafeHwnd(), nullptr);
}

} // namespace
} // namespace fwtest
