// The progress dialog: thirty ticks of 100 ms, positions that never reach 100, every timer counted,
// no tick after it has gone.
#include "pages/CProgressMsgDlg.h"
#include "platform/framework/Automation.h"
#include "platform/framework/EventLoop.h"
#include "platform/framework/VirtualLoop.h"
#include "resources/ProgressTemplate139Ids.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace automation = fw::automation;
using namespace resources::progress_template139;

class ProgressMsgDlgTest : public ::testing::Test {
protected:
    ProgressMsgDlgTest() { resources::RegisterAll(); }

    fw::VirtualLoop loop;
    // Runs the dialog modally; each idle turn first does `each` and then moves time by step ms.
    INT_PTR RunModal(std::uint64_t step, const std::function<void(CWnd*)>& each = {})
    {
        loop.SetIdleHandler([&, step](int) {
            CWnd* const top = automation::TopmostWindow();
            if (each)
                each(top);
            positions.push_back(automation::Control(top, IDC_PROGRESS_BAR).position);
            loop.Advance(step);
            return true;
        });
        INT_PTR const result = dlg.DoModal();
        loop.SetIdleHandler(nullptr);
        return result;
    }

    CProgressMsgDlg dlg;
    std::vector<int> positions;
};

TEST_F(ProgressMsgDlgTest, FillsForThreeSecondsAndEndsOnTheThirtiethTick)
{
    INT_PTR const result = RunModal(100);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(loop.Now(), 3000u);
    // positions[k] is what the bar showed after k ticks; the first tick shows 0.
    ASSERT_EQ(positions.size(), 30u);
    std::vector<int> const afterTicks(positions.begin() + 1, positions.end());
    std::vector<int> expected;
    for (unsigned elapsed = 0; elapsed < 2900; elapsed += 100)
        expected.push_back(static_cast<int>(elapsed * 100 / 3000));
    EXPECT_EQ(afterTicks, expected);
    EXPECT_EQ(expected.front(), 0);
    EXPECT_EQ(expected[1], 3);
    EXPECT_EQ(expected[3], 10);
}

TEST_F(ProgressMsgDlgTest, LastPositionIs96AndTheMessageFieldIsEmpty)
{
    int lastPosition = -1;
    CString message = u"unset";
    loop.SetIdleHandler([&](int) {
        CWnd* const top = automation::TopmostWindow();
        message = automation::Control(top, IDC_PROGRESS_TEXT).text;
        loop.Advance(2950);
        EXPECT_EQ(automation::Control(top, IDC_PROGRESS_BAR).position, 93);
        loop.Advance(100);
        lastPosition = automation::Control(top, IDC_PROGRESS_BAR).position;
        return true;
    });
    dlg.DoModal();
    loop.SetIdleHandler(nullptr);
    EXPECT_EQ(lastPosition, 96);
    EXPECT_EQ(message, CString());
}

// Work that says when it is over keeps the dialog past the three seconds, to the tick it ends on.
TEST_F(ProgressMsgDlgTest, StaysWhileTheWorkRunsAndEndsWithIt)
{
    int asked = 0;
    dlg.KeepOpenWhile(
        [&] {
            ++asked;
            return loop.Now() < 7450;
        },
        30000);
    EXPECT_EQ(RunModal(100), IDOK);
    EXPECT_EQ(loop.Now(), 7500u);
    EXPECT_EQ(asked, 46); // every tick from the thirtieth on
    // The bar shows the share of the bound.
    EXPECT_EQ(positions.back(), 7400 * 100 / 30000);
}

TEST_F(ProgressMsgDlgTest, WorkThatNeverEndsIsLeftAtTheBound)
{
    dlg.KeepOpenWhile([] { return true; }, 10000);
    EXPECT_EQ(RunModal(100), IDOK);
    EXPECT_EQ(loop.Now(), 10000u);
}

TEST_F(ProgressMsgDlgTest, WorkOverBeforeTheThreeSecondsStillGetsThem)
{
    dlg.KeepOpenWhile([] { return false; }, 30000);
    EXPECT_EQ(RunModal(100), IDOK);
    EXPECT_EQ(loop.Now(), 3000u);
}

TEST_F(ProgressMsgDlgTest, TimerMessagesOfAnotherIdentifierCountToo)
{
    bool sent = false;
    RunModal(100, [&](CWnd* top) {
        if (sent)
            return;
        sent = true;
        for (int i = 0; i < 10; ++i)
            top->SendMessage(WM_TIMER, 7, 0);
    });
    EXPECT_EQ(loop.Now(), 2000u);
}

TEST_F(ProgressMsgDlgTest, DestroyingTheDialogStopsItsTimer)
{
    int const before = fw::RunningTimerCount();
    ASSERT_TRUE(dlg.Create(CProgressMsgDlg::IDD));
    EXPECT_EQ(fw::RunningTimerCount(), before + 1);
    loop.Advance(500);
    EXPECT_EQ(automation::Control(&dlg, IDC_PROGRESS_BAR).position, 13);
    dlg.DestroyWindow();
    EXPECT_EQ(fw::RunningTimerCount(), before);
    loop.Advance(5000);
}

TEST_F(ProgressMsgDlgTest, ModalRunLeavesNoTimerBehind)
{
    int const before = fw::RunningTimerCount();
    RunModal(100);
    EXPECT_EQ(fw::RunningTimerCount(), before);
}

} // namespace
