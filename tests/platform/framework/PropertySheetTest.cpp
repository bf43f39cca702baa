#include "TestTemplates.h"

#include "platform/framework/Automation.h"

namespace fwtest {
namespace {

using Log = std::vector<std::string>;

class CRecordingPage : public CPropertyPage {
public:
    CRecordingPage(UINT templateId, std::string name, Log& log)
        : CPropertyPage(templateId), m_name(std::move(name)), m_log(log)
    {
    }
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
    void CreateSheet() { ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE, 0)); }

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

} // namespace
} // namespace fwtest
