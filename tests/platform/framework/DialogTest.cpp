#include "TestTemplates.h"

#include "platform/framework/Automation.h"
#include "platform/framework/DialogTemplate.h"

#include <utility>
#include <vector>

namespace fwtest {
namespace {

// The WM_DESTROY handlers write through this pointer without testing it, so these dialogs may be
// destroyed only while a DialogTest fixture exists.
std::vector<std::string>* g_destroyLog = nullptr;

// A main dialog whose children call its OnOK while they are destroyed, as the utility's pages do.
class CMainDialog : public CDialog {
public:
    CMainDialog() : CDialog(kCaptionOkDialog) {}
    // Counts transfers in both directions, including the one that fills the controls at the start.
    int exchanges = 0;
    bool childAliveAtDestroy = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        ++exchanges;
        CDialog::DoDataExchange(pDX);
    }
    afx_msg void OnDestroy()
    {
        g_destroyLog->push_back("main");
        // True only if the child still has both its window and its own edit control, so it shows
        // that the children are intact while the parent handles WM_DESTROY.
        childAliveAtDestroy = m_child && m_child->GetSafeHwnd() && m_child->GetDlgItem(kPageEdit);
        CDialog::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

public:
    CWnd* m_child = nullptr;
};

BEGIN_MESSAGE_MAP(CMainDialog, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CChildPage : public CDialog {
public:
    CChildPage(const char* name, CMainDialog* main) : CDialog(kPageOne), m_name(name), m_main(main) {}

protected:
    afx_msg void OnDestroy()
    {
        CDialog::OnDestroy();
        g_destroyLog->push_back(m_name);
        // A page without a main dialog only logs its name. With one, the call reaches a dialog
        // that is itself being destroyed, which must do no harm.
        if (m_main)
            m_main->OnOK();
    }
    DECLARE_MESSAGE_MAP()

private:
    const char* m_name;
    CMainDialog* m_main;
};

BEGIN_MESSAGE_MAP(CChildPage, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class DialogTest : public FrameworkTest {
protected:
    // The pointer is set for exactly the fixture's lifetime, so it never outlives the vector it
    // points to.
    DialogTest() { g_destroyLog = &destroyed; }
    ~DialogTest() override { g_destroyLog = nullptr; }
    std::vector<std::string> destroyed;
};

TEST_F(DialogTest, ParentHandlesWmDestroyBeforeItsChildrenAreDestroyed)
{
    CMainDialog main;
    ASSERT_TRUE(main.Create(kCaptionOkDialog));
    CChildPage first("first", nullptr);
    CChildPage second("second", nullptr);
    ASSERT_TRUE(first.Create(kPageOne, &main));
    ASSERT_TRUE(second.Create(kPageOne, &main));
    main.m_child = &first;
    EXPECT_EQ(first.GetParent(), &main);
    main.DestroyWindow();
    // The parent comes first, then the children in the order they were created.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"main", "first", "second"}));
    EXPECT_TRUE(main.childAliveAtDestroy);
    EXPECT_EQ(first.GetSafeHwnd(), nullptr);
    EXPECT_EQ(second.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, OkFromChildrenWhileTheDialogEndsHasNoFurtherEffect)
{
    CMainDialog main;
    CChildPage page("page", &main);
    loop.SetIdleHandler([&](int) {
        // The idle handler can run more than once, and this test keeps it from creating a page
        // that already exists. The page is created and the dialog ended in the same turn.
        if (!page.GetSafeHwnd()) {
            page.Create(kPageOne, &main);
            main.EndDialog(IDCANCEL);
        }
        return true;
    });
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"main", "page"}));
    // Only the initial transfer ran: the page's OnOK did not transfer data or change the result.
    EXPECT_EQ(main.exchanges, 1);
}

TEST_F(DialogTest, OkTransfersDataThenEndsWithIdOkOnce)
{
    CMainDialog main;
    loop.SetIdleHandler([&](int) {
        main.OnOK();
        // The first OnOK has already fixed the result, so neither this call nor the EndDialog
        // after it may change IDOK or transfer data again.
        main.OnOK();
        main.EndDialog(IDCANCEL);
        return true;
    });
    EXPECT_EQ(main.DoModal(), IDOK);
    // One transfer fills the controls at the start and one belongs to the first OnOK.
    EXPECT_EQ(main.exchanges, 2);
}

TEST_F(DialogTest, DialogEndedDuringInitialisationReturnsWithoutRunning)
{
    class CEndsAtOnce : public CDialog {
    public:
        CEndsAtOnce() : CDialog(kPlainDialog) {}
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // The timer is still pending when the dialog ends. The clock stays at 0, so it cannot
            // have fired, and the count of 0 below shows that it was removed with the window.
            SetTimer(1, 10);
            OnOK();
            return TRUE;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(loop.Now(), 0u);
    EXPECT_EQ(fw::RunningTimerCount(), 0);
}

TEST_F(DialogTest, MissingTemplateFailsDoModalAndCreate)
{
    CDialog dlg(4242);
    // DoModal reports a failed start as -1, which no dialog result such as IDOK or IDCANCEL
    // equals.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(4242));
}

TEST_F(DialogTest, DialogUnitsScaleWithTheUserScale)
{
    CDialog small(kPlainDialog);
    ASSERT_TRUE(small.Create(kPlainDialog));
    CRect one;
    small.GetClientRect(&one);
    // 150 x 160 dialog units: 150 * 7 / 4 = 262.5 rounds to 263; 160 * 14 / 8 = 280.
    EXPECT_EQ(one.Width(), 263);
    EXPECT_EQ(one.Height(), 280);
    fw::SetScale(2);
    CDialog large(kPlainDialog);
    ASSERT_TRUE(large.Create(kPlainDialog));
    CRect two;
    large.GetClientRect(&two);
    fw::SetScale(1);
    // The scale applies after rounding to pixels: 263 doubles to 526, whereas scaling the 262.5
    // first would give 525.
    EXPECT_EQ(two.Width(), 2 * one.Width());
    EXPECT_EQ(two.Height(), 2 * one.Height());
}

// A 120 x 80 pop-up template of the given controls.
void RegisterPopup(UINT id, std::vector<fw::DlgControl> controls)
{
    fw::DialogTemplate t;
    t.id = id;
    t.cx = 120;
    t.cy = 80;
    t.style = WS_POPUP;
    t.controls = std::move(controls);
    fw::RegisterDialogTemplate(std::move(t));
}

// Both dialogs draw the same pixels.
void ExpectSameLook(CDialog& expected, CDialog& actual)
{
    fw::Image want = fw::automation::Grab(&expected);
    fw::Image got = fw::automation::Grab(&actual);
    ASSERT_FALSE(want.IsNull());
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.pixels, want.pixels);
}

// A label that an earlier, larger control overlaps stays under it, as the first control of a template lies
// on top: the dialog looks the same with and without the label.
TEST_F(DialogTest, EarlierControlsLieOverLaterOnes)
{
    const fw::DlgControl list = fw::MakeControl(fw::ControlKind::ListView, 1, u"", 4, 4, 100, 60,
                                                LVS_REPORT | WS_BORDER);
    RegisterPopup(930, {list, fw::MakeControl(fw::ControlKind::Static, IDC_STATIC, u"WWWWWWWWWWWW", 10, 30, 80, 12)});
    RegisterPopup(931, {list});
    CDialog labelled(930);
    CDialog plain(931);
    ASSERT_TRUE(labelled.Create(930));
    ASSERT_TRUE(plain.Create(931));
    ExpectSameLook(plain, labelled);
}

// A hidden control makes its widget only when something needs it. What it is given meanwhile it holds and
// answers; once shown it lies where its template puts it (under the label before it, over the label after
// it) and looks as the same control shown from the start with the same things done to it.
TEST_F(DialogTest, HiddenControlShownLaterLooksAsIfShownFromTheStart)
{
    constexpr int kSubject = 1;
    struct Case {
        const char* name;
        fw::ControlKind kind;
        DWORD style;
        void (*meanwhile)(CWnd& control); // done to both controls while one of them is hidden
        const char16_t* text;             // the text both then hold
    };
    const Case cases[] = {
        {"empty list", fw::ControlKind::ListView, LVS_REPORT | WS_BORDER, [](CWnd&) {}, u""},
        {"list with columns and rows", fw::ControlKind::ListView, LVS_REPORT | WS_BORDER,
         [](CWnd& control) {
             auto& list = static_cast<CListCtrl&>(control);
             EXPECT_EQ(list.GetItemCount(), 0);
             EXPECT_EQ(list.InsertItem(0, u"no columns"), -1);
             list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
             list.InsertColumn(0, u"SSID");
             list.InsertColumn(1, u"Channel", LVCFMT_RIGHT);
             list.InsertItem(0, u"home");
             list.SetItemText(0, 1, u"11");
         },
         u""},
        {"label given a text", fw::ControlKind::Static, SS_LEFT,
         [](CWnd& control) { control.SetWindowText(u"SHOWN LATER"); }, u"SHOWN LATER"},
        {"button given a text and disabled", fw::ControlKind::PushButton, 0,
         [](CWnd& control) {
             control.SetWindowText(u"Delete");
             control.EnableWindow(FALSE);
         },
         u"Delete"},
        {"edit box given texts", fw::ControlKind::Edit, WS_BORDER | ES_UPPERCASE,
         [](CWnd& control) {
             control.SetWindowText(u"first");
             control.SetWindowText(u"profile one");
         },
         u"PROFILE ONE"},
    };
    UINT id = 940;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&c](UINT templateId, bool hidden) {
            fw::DlgControl subject = fw::MakeControl(c.kind, kSubject, u"Template", 4, 4, 100, 60, c.style);
            subject.hidden = hidden;
            RegisterPopup(templateId,
                          {fw::MakeControl(fw::ControlKind::Static, IDC_STATIC, u"OVER IT", 10, 20, 80, 10, SS_LEFT),
                           subject,
                           fw::MakeControl(fw::ControlKind::Static, IDC_STATIC, u"UNDER IT", 10, 52, 80, 10, SS_LEFT)});
        };
        const UINT shownId = id++;
        const UINT hiddenId = id++;
        make(shownId, false);
        make(hiddenId, true);
        CDialog shown(shownId);
        CDialog hidden(hiddenId);
        ASSERT_TRUE(shown.Create(shownId));
        ASSERT_TRUE(hidden.Create(hiddenId));
        for (CDialog* dialog : {&shown, &hidden}) {
            c.meanwhile(*dialog->GetDlgItem(kSubject));
            if (c.kind != fw::ControlKind::ListView) {
                CString text;
                dialog->GetDlgItemText(kSubject, text);
                EXPECT_EQ(text, CString(c.text));
            }
        }
        hidden.GetDlgItem(kSubject)->ShowWindow(SW_SHOW);
        ExpectSameLook(shown, hidden);
    }
}

// A dialog's first control, hidden, shown after a child dialog was made inside: it lies under the child,
// as the same control shown from the start does.
TEST_F(DialogTest, HiddenFirstControlShownLaterLiesUnderAChildDialog)
{
    auto make = [](UINT id, bool hidden) {
        fw::DlgControl button = fw::MakeControl(fw::ControlKind::PushButton, 1, u"UNDER THE CHILD", 4, 4, 100, 30);
        button.hidden = hidden;
        RegisterPopup(id,
                      {button,
                       fw::MakeControl(fw::ControlKind::Static, IDC_STATIC, u"under it", 4, 40, 80, 10, SS_LEFT)});
    };
    make(950, false);
    make(951, true);
    fw::DialogTemplate child;
    child.id = 952;
    child.cx = 50;
    child.cy = 50;
    child.style = WS_CHILD;
    fw::RegisterDialogTemplate(std::move(child));
    CDialog shown(950);
    CDialog hidden(951);
    CDialog shownChild(952);
    CDialog hiddenChild(952);
    ASSERT_TRUE(shown.Create(950));
    ASSERT_TRUE(hidden.Create(951));
    ASSERT_TRUE(shownChild.Create(952, &shown));
    ASSERT_TRUE(hiddenChild.Create(952, &hidden));
    shownChild.ShowWindow(SW_SHOW);
    hiddenChild.ShowWindow(SW_SHOW);
    hidden.GetDlgItem(1)->ShowWindow(SW_SHOW);
    ExpectSameLook(shown, hidden);
}

// The end of a dialog reaches a hidden edit box that never made its widget: the box makes none then and
// still answers with its text.
class CReadsItsHiddenBox : public CDialog {
public:
    static constexpr UINT kTemplate = 960;
    static constexpr int kBox = 1;
    CReadsItsHiddenBox() : CDialog(kTemplate) {}
    CString seen;

protected:
    afx_msg void OnDestroy()
    {
        CWnd* box = GetDlgItem(kBox);
        box->ShowWindow(SW_SHOW);
        box->GetWindowText(seen);
        CDialog::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReadsItsHiddenBox, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(DialogTest, HiddenBoxAnswersWithItsTextAtItsDialogsEnd)
{
    fw::DialogTemplate t;
    t.id = CReadsItsHiddenBox::kTemplate;
    t.cx = 100;
    t.cy = 40;
    t.style = WS_POPUP;
    fw::DlgControl box = fw::MakeControl(fw::ControlKind::Edit, CReadsItsHiddenBox::kBox, u"", 4, 4, 60, 12, WS_BORDER);
    box.hidden = true;
    t.controls = {box};
    fw::RegisterDialogTemplate(std::move(t));
    CReadsItsHiddenBox dlg;
    ASSERT_TRUE(dlg.Create(CReadsItsHiddenBox::kTemplate));
    dlg.SetDlgItemText(CReadsItsHiddenBox::kBox, u"(default)");
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.seen, CString(u"(default)"));
}

} // namespace
} // namespace fwtest
