/*
 * Checks timers, modal loops and posted messages against the fixture's virtual clock, where time
 * moves by Advance or by a running modal loop. The recording dialog stores the identifier and
 * virtual time of its ticks, so whole firing sequences can be compared exactly. CSelfClosingDialog
 * gives DoModal a known length, ticks times period, and CPostTarget collects the parameters of a
 * posted message.
 */
#include "TestTemplates.h"

#include "platform/framework/EventLoop.h"
#include "platform/framework/detail/Timers.h"

#include <QApplication>

namespace fwtest {
namespace {

using Fired = std::vector<std::pair<UINT_PTR, std::uint64_t>>;

// Ends itself with IDOK on the ticks-th tick of its own timer 7.
class CSelfClosingDialog : public CDialog {
public:
    CSelfClosingDialog(int ticks, UINT period) : CDialog(kPlainDialog), m_ticks(ticks), m_period(period) {}
    BOOL OnInitDialog() override
    {
        // The timer is started here because the window exists by now; with DoModal the caller gets
        // no chance to start it between creation and the loop.
        CDialog::OnInitDialog();
        SetTimer(7, m_period);
        return TRUE;
    }
    int seen = 0;

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        // Comparing for equality calls EndDialog once, even if a further tick were to arrive
        // before the loop ends.
        if (++seen == m_ticks)
            EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()

private:
    int m_ticks;
    UINT m_period;
};

BEGIN_MESSAGE_MAP(CSelfClosingDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

class CPostTarget : public CDialog {
public:
    CPostTarget() : CDialog(kPlainDialog) {}
    std::vector<std::pair<WPARAM, LPARAM>> received;

protected:
    afx_msg LRESULT OnApp(WPARAM wParam, LPARAM lParam)
    {
        received.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPostTarget, CDialog)
ON_MESSAGE(WM_APP + 1, OnApp)
END_MESSAGE_MAP()

using MessageLoopTest = FrameworkTest;

TEST_F(MessageLoopTest, AdvanceFiresEveryDueTimerInTimeOrder)
{
    CRecordingDialog dlg;
    ASSERT_TRUE(dlg.Create(kControlsDialog));
    dlg.SetTimer(1, 300);
    dlg.SetTimer(2, 500);
    loop.Advance(1000);
    // The end of the span counts as due: timer 1 fires at 300, 600 and 900, its next tick at 1200
    // being too late, while timer 2 fires at 500 and exactly at 1000.
    EXPECT_EQ(dlg.timers, (Fired{{1, 300}, {2, 500}, {1, 600}, {1, 900}, {2, 1000}}));
    EXPECT_EQ(loop.Now(), 1000u);
}

TEST_F(MessageLoopTest, SetTimerWithARunningIdentifierRestartsIt)
{
    CRecordingDialog dlg;
    ASSERT_TRUE(dlg.Create(kControlsDialog));
    dlg.SetTimer(1, 1000);
    loop.Advance(600);
    // The restart at 600 moves the due time from 1000 to 1600. Advancing 999 reaches 1599 with
    // nothing fired, and one more millisecond fires it.
    dlg.SetTimer(1, 1000);
    loop.Advance(999);
    EXPECT_TRUE(dlg.timers.empty());
    loop.Advance(1);
    EXPECT_EQ(dlg.timers, (Fired{{1, 1600}}));
}

TEST_F(MessageLoopTest, KilledAndDestroyedWindowsTimersStop)
{
    CRecordingDialog dlg;
    ASSERT_TRUE(dlg.Create(kControlsDialog));
    dlg.SetTimer(1, 100);
    dlg.SetTimer(2, 100);
    EXPECT_TRUE(dlg.KillTimer(1));
    EXPECT_FALSE(dlg.KillTimer(1));
    loop.Advance(100);
    EXPECT_EQ(dlg.timers, (Fired{{2, 100}}));
    dlg.DestroyWindow();
    EXPECT_EQ(fw::RunningTimerCount(), 0);
    loop.Advance(1000);
    // The dialog object outlives its window, so its record can still be read and must not have
    // grown since the tick at 100.
    EXPECT_EQ(dlg.timers.size(), 1u);
    EXPECT_EQ(dlg.SetTimer(3, 100), 0u);
}

TEST_F(MessageLoopTest, ModalLoopKeepsDispatchingOtherWindowsTimers)
{
    CRecordingDialog other;
    ASSERT_TRUE(other.Create(kControlsDialog));
    other.SetTimer(9, 100);
    CSelfClosingDialog modal(5, 100);
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(modal.seen, 5);
    EXPECT_EQ(loop.Now(), 500u);
    // Both timers were started at 0 with the same period: the other window's fired at each tick too.
    EXPECT_EQ(other.timers, (Fired{{9, 100}, {9, 200}, {9, 300}, {9, 400}, {9, 500}}));
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr);
}

TEST_F(MessageLoopTest, ModalDialogThatNeverEndsIsCancelledAtTheBound)
{
    loop.SetModalBound(2000);
    CSelfClosingDialog modal(1000, 100);
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    // The dialog would need 1000 ticks, or 100,000 ms, to end itself; the bound of 2000 ms allows
    // 2000 / 100 = 20.
    EXPECT_EQ(modal.seen, 20);
    EXPECT_EQ(loop.Now(), 2000u);
}

TEST_F(MessageLoopTest, IdleHandlerRunsInTheOutermostModalLoopOnly)
{
    std::vector<int> depths;
    CDialog outer(kPlainDialog);
    loop.SetIdleHandler([&](int depth) {
        depths.push_back(depth);
        // The first call runs a nested modal loop for 3 x 100 ms. Had the handler been called from
        // that loop too, depths would hold more than the two entries of 1; the second call then
        // ends the outer dialog.
        if (depths.size() == 1) {
            CSelfClosingDialog inner(3, 100);
            EXPECT_EQ(inner.DoModal(), IDOK);
            return true;
        }
        outer.EndDialog(IDOK);
        return true;
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(depths, (std::vector<int>{1, 1}));
    EXPECT_EQ(loop.Now(), 300u);
}

// A dialog run from a button's handler is destroyed while that delivery is still in progress: its widget
// must go once the outer loop is back at the top, not pile up with every run.
TEST_F(MessageLoopTest, AModalDialogRunFromAHandlerLeavesNoWidgetOnceTheLoopTurns)
{
    CDialog outer(kPlainDialog);
    // Both counts start at -1 and would compare equal if the handler never reached them, which is
    // why the test also requires before to be positive.
    qsizetype before = -1;
    qsizetype after = -1;
    int turns = 0;
    loop.SetIdleHandler([&](int) {
        ++turns;
        if (turns == 1) {
            before = QApplication::topLevelWidgets().size();
            // Stands in for the button delivery that is in progress while the inner dialog runs.
            // It is declared before inner, so it still holds when inner is destroyed.
            fw::detail::DispatchScope delivering;
            CSelfClosingDialog inner(1, 100);
            EXPECT_EQ(inner.DoModal(), IDOK);
        } else if (turns == 3) {
            after = QApplication::topLevelWidgets().size();
            outer.EndDialog(IDOK);
        }
        return true;
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
}

TEST_F(MessageLoopTest, PostedMessagesArriveFromTheLoopAndOnlyWhileTheWindowExists)
{
    CPostTarget target;
    ASSERT_TRUE(target.Create(kPlainDialog));
    EXPECT_TRUE(target.PostMessage(WM_APP + 1, 5, 6));
    EXPECT_TRUE(target.received.empty());
    loop.Advance(0);
    EXPECT_EQ(target.received, (std::vector<std::pair<WPARAM, LPARAM>>{{5, 6}}));
    // Posting succeeds because the window still exists, but the message is dropped when the window
    // is destroyed before the loop turns. Once it is gone, PostMessage itself fails.
    EXPECT_TRUE(target.PostMessage(WM_APP + 1, 7, 8));
    target.DestroyWindow();
    loop.Advance(0);
    EXPECT_EQ(target.received.size(), 1u);
    EXPECT_FALSE(target.PostMessage(WM_APP + 1, 0, 0));
}

} // namespace
} // namespace fwtest
