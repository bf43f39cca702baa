/*
 * Checks which property pages tell their host to end the utility when their window is destroyed:
 * About and Statistics do so once, Radio does not. Each test creates a page in a sheet, destroys
 * the sheet and reads the host's count.
 */
#include "pages/PageHost.h"
#include "pages/CAbout.h"
#include "pages/CRadio.h"
#include "pages/CStatistics.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Counts the calls to EndUtility; the other answers are fixed.
class RecordingHost : public CPageHost {
public:
    void EndUtility() override { ++ended; }
    BOOL IsEngineering() const override { return FALSE; }
    CProfileDlg* GetProfileDlg() const override { return nullptr; }

    int ended = 0;
};

class PageHostTest : public ::testing::Test {
protected:
    PageHostTest() { resources::RegisterAll(); }

    // Creates the sheet with page's window, then lets the sheet, and the page's window with it, go.
    template <class Page>
    void CreateAndClose(Page& page)
    {
        // The host must be attached before the window exists, or its end would go unreported.
        page.Attach(nullptr, &host);
        CPropertySheet sheet;
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        // Separates the two phases: creating the window must not end the utility.
        ASSERT_EQ(host.ended, 0);
        sheet.DestroyWindow();
    }

    fw::VirtualLoop loop;
    RecordingHost host;
};

TEST_F(PageHostTest, TheAboutPageEndsTheUtilityOnceWhenItsWindowGoes)
{
    CAbout page;
    CreateAndClose(page);
    EXPECT_EQ(host.ended, 1);
}

TEST_F(PageHostTest, TheStatisticsPageEndsTheUtilityOnceWhenItsWindowGoes)
{
    CStatistics page;
    CreateAndClose(page);
    EXPECT_EQ(host.ended, 1);
}

// Guards against moving the call into behaviour common to all pages.
TEST_F(PageHostTest, TheRadioPageLeavesTheUtilityRunningWhenItsWindowGoes)
{
    CRadio page;
    CreateAndClose(page);
    EXPECT_EQ(host.ended, 0);
}

} // namespace
} // namespace test
