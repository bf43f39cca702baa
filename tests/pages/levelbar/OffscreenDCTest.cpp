#include "pages/COffscreenDC.h"

#include "platform/framework/Bitmap.h"
#include "platform/framework/Image.h"
#include "platform/framework/WinApp.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class OffscreenDCTest : public ::testing::Test {
protected:
    OffscreenDCTest()
    {
        fw::EnsureGuiApplication();
        target.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&target, 20, 10);
        target.SelectObject(&bitmap);
    }
    ~OffscreenDCTest() override { target.SelectObject(static_cast<CBitmap*>(nullptr)); }

    CDC target;
    CBitmap bitmap;
};

TEST_F(OffscreenDCTest, TakesTheTargetsClipBoxAndReachesTheTargetOnlyWhenItGoes)
{
    {
        COffscreenDC offscreen(&target);
        CRect box;
        EXPECT_EQ(offscreen.GetClipBox(box), SIMPLEREGION);
        EXPECT_EQ(box, CRect(0, 0, 20, 10));
        offscreen.FillSolidRect(0, 0, 20, 10, kRed);
        offscreen.SetPixel(19, 9, RGB(0, 0, 255));
        EXPECT_EQ(target.GetPixel(5, 5), kBlack);
    }
    EXPECT_EQ(target.GetPixel(0, 0), kRed);
    EXPECT_EQ(target.GetPixel(18, 9), kRed);
    EXPECT_EQ(target.GetPixel(19, 9), RGB(0, 0, 255));
}

TEST_F(OffscreenDCTest, OverATargetWithNothingToDrawOnDrawsNothing)
{
    CDC empty;
    empty.CreateCompatibleDC(nullptr);
    COffscreenDC offscreen(&empty);
    CRect box;
    EXPECT_EQ(offscreen.GetClipBox(box), NULLREGION);
    offscreen.FillSolidRect(0, 0, 5, 5, kRed);
    EXPECT_EQ(offscreen.GetPixel(0, 0), CLR_INVALID);
}

} // namespace
