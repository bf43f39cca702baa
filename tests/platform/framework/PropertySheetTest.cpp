/*
 * Checks how a property sheet creates, activates, switches and destroys its pages, and that
 * switching tabs does not make the heap grow. Three CRecordingPage objects write their callbacks
 * into one shared log, so a test compares the whole order of calls after clearing what creation
 * logged. The fixture adds the pages in SetUp but leaves the sheet uncreated: a test calls
 * CreateSheet when its own preparations are done. The last two tests repeat tab switches and
 * measure the heap, once on the virtual clock and once with Qt's event processing.
 */
#include "TestTemplates.h"

#include "platform/framework/Automation.h"
#include "platform/framework/detail/QtLoop.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in a nested #if because a compiler without __has_feature could not parse
// the call. The second check below covers compilers that announce the sanitizer through a
// predefined macro.
#define WLAN_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WLAN_TEST_ASAN 1
#endif
#ifdef WLAN_TEST_ASAN
// The sanitizer's allocator counts what it hands out; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fwtest {
namespace {

using Log = std::vector<std::string>;

class CRecordingPage : public CPropertyPage {
public:
    CRecordingPage(UINT templateId, std::string name, Log& log)
        : CPropertyPage(templateId), m_name(std::move(name)), m_log(log)
    {}
    BOOL OnInitDialog() override
    {
        m_log.push_back("init:" + m_name);
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        m_log.push_back("set:" + m_name);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_log.push_back("kill:" + m_name);
        // The attempt is logged before the answer, so a refused switch still leaves its "kill"
        // entry. Returning FALSE keeps the page active.
        return allowLeave ? CPropertyPage::OnKillActive() : FALSE;
    }
    bool allowLeave = true;

protected:
    afx_msg void OnDestroy()
    {
        m_log.push_back("destroy:" + m_name);
        CPropertyPage::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
    Log& m_log;
};

BEGIN_MESSAGE_MAP(CRecordingPage, CPropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

class PropertySheetTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(kCaptionOkDialog));
        host.ShowWindow(SW_SHOW);
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.AddPage(&three);
    }
    // ASSERT_TRUE returns from this helper, not from the test that called it, so a test body
    // carries on after a failure here.
    void CreateSheet() { ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE, 0)); }

    // Declared before the pages, which keep a reference to it: it is destroyed after them and can
    // take entries during their teardown.
    Log log;
    CDialog host{kCaptionOkDialog};
    CPropertySheet sheet;
    CRecordingPage one{kPageOne, "One", log};
    CRecordingPage two{kPageTwo, "Two", log};
    CRecordingPage three{kPageThree, "Three", log};
};

TEST_F(PropertySheetTest, CreatingTheSheetCreatesOnlyTheFirstPageWindow)
{
    CreateSheet();
    EXPECT_EQ(log, (Log{"init:One", "set:One"}));
    EXPECT_NE(one.GetSafeHwnd(), nullptr);
    EXPECT_EQ(two.GetSafeHwnd(), nullptr);
    EXPECT_EQ(three.GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), &one);
    EXPECT_EQ(sheet.GetParent(), &host);
}

TEST_F(PropertySheetTest, TabsShowThePageTemplateCaptionsInPageOrder)
{
    CreateSheet();
    EXPECT_EQ(fw::automation::TabCaptions(&host), (std::vector<CString>{u"One", u"Two", u"Three"}));
    EXPECT_EQ(fw::automation::ActivePageCaption(&host), CString(u"One"));
}

TEST_F(PropertySheetTest, FirstActivationInitialisesThenActivatesAndEverySwitchKillsTheOldPage)
{
    CreateSheet();
    log.clear();
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    ASSERT_TRUE(sheet.SetActivePage(&two));
    // Two is initialised on its first activation and merely set active on its second. One was
    // initialised when the sheet was created, so returning to it logs no "init".
    EXPECT_EQ(log, (Log{"kill:One", "init:Two", "set:Two", "kill:Two", "set:One", "kill:One", "set:Two"}));
    EXPECT_EQ(three.GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(two.IsWindowVisible());
    EXPECT_FALSE(one.IsWindowVisible());
}

TEST_F(PropertySheetTest, SelectingTheActivePageAgainDoesNothing)
{
    CreateSheet();
    log.clear();
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_TRUE(log.empty());
    // The pages have indexes 0 to 2, so 3 and -1 lie just outside the range at either end.
    EXPECT_FALSE(sheet.SetActivePage(3));
    EXPECT_FALSE(sheet.SetActivePage(-1));
}

TEST_F(PropertySheetTest, UserTabSelectionSwitchesPagesLikeTheSheetDoes)
{
    CreateSheet();
    log.clear();
    EXPECT_TRUE(fw::automation::SelectTab(&host, 2));
    EXPECT_EQ(log, (Log{"kill:One", "init:Three", "set:Three"}));
    EXPECT_EQ(fw::automation::ActivePageCaption(&host), CString(u"Three"));
}

TEST_F(PropertySheetTest, APageThatRefusesToLeaveKeepsItsTab)
{
    CreateSheet();
    one.allowLeave = false;
    log.clear();
    EXPECT_FALSE(fw::automation::SelectTab(&host, 1));
    EXPECT_FALSE(sheet.SetActivePage(1));
    // There are two entries because the user's selection and the program's call each ask the page.
    // The refusal comes before the new page is created, so Two has no window.
    EXPECT_EQ(log, (Log{"kill:One", "kill:One"}));
    EXPECT_EQ(sheet.GetActivePage(), &one);
    EXPECT_EQ(two.GetSafeHwnd(), nullptr);
    EXPECT_EQ(fw::automation::ActivePageCaption(&host), CString(u"One"));
}

TEST_F(PropertySheetTest, DestroyingTheHostDestroysTheCreatedPageWindows)
{
    CreateSheet();
    ASSERT_TRUE(sheet.SetActivePage(1));
    log.clear();
    host.DestroyWindow();
    // Page Three was never activated and had no window to destroy, hence no entry for it. The
    // other two go in page order.
    EXPECT_EQ(log, (Log{"destroy:One", "destroy:Two"}));
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
    EXPECT_EQ(one.GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), nullptr);
}

TEST_F(PropertySheetTest, PageTimersStopWhenTheSheetGoesAway)
{
    CreateSheet();
    one.SetTimer(254, 5000);
    EXPECT_EQ(fw::RunningTimerCount(), 1);
    host.DestroyWindow();
    EXPECT_EQ(fw::RunningTimerCount(), 0);
}

// Heap bytes in use, as this build's allocator counts them.
long long HeapInUse()
{
#ifdef WLAN_TEST_ASAN
    // The result is signed so that a heap that shrinks during a run gives a negative growth
    // instead of a huge one.
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// The least the heap grew by over three runs of `pairs` switches to the second tab and back, each switch
// followed by a turn of the loop, after a run that warms caches up. A leak grows every run; a cache that
// settles, or a table that doubles once, does not.
long long GrowthOverSwitches(CWnd* host, int pairs, const std::function<void()>& turn)
{
    auto switches = [&](int n) {
        for (int i = 0; i < n; ++i) {
            fw::automation::SelectTab(host, 1);
            turn();
            fw::automation::SelectTab(host, 0);
            turn();
        }
    };
    switches(pairs);
    // Starts at the largest value so that the first run replaces it. Growths of 0, 130000 and 0
    // give 0, while a steady leak keeps even the smallest run high.
    long long least = std::numeric_limits<long long>::max();
    for (int run = 0; run < 3; ++run) {
        const long long before = HeapInUse();
        switches(pairs);
        least = std::min(least, HeapInUse() - before);
    }
    return least;
}

// Each switch used to leave about 600 bytes of Qt's own queued events behind, and every later event was
// compared with all of them: 1,000 switches must leave the heap as it was, within a few pages.
constexpr long long kSwitchGrowthBound = 64 * 1024;

TEST_F(PropertySheetTest, TabSwitchesLeaveNothingBehindOnTheVirtualClock)
{
    CreateSheet();
    EXPECT_LT(GrowthOverSwitches(&host, 1000, [this] { loop.Advance(1); }), kSwitchGrowthBound);
}

TEST_F(PropertySheetTest, TabSwitchesLeaveNothingBehindInTheRealTimeLoop)
{
    // The loop object is constructed before the sheet, so the pages and tabs are created while it
    // is alive. Turns then come from processEvents rather than from advancing the virtual clock.
    fw::detail::QtLoop realTime;
    CreateSheet();
    EXPECT_LT(GrowthOverSwitches(&host, 1000, [] { QCoreApplication::processEvents(); }), kSwitchGrowthBound);
}

} // namespace
} // namespace fwtest
