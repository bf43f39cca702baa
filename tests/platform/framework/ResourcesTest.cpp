/*
 * Checks string and bitmap resources from registration to use: loading by identifier, failing for
 * unknown identifiers, and showing a bitmap in a picture control. Registered resources are shared
 * by the whole process, so the fixture's destructor clears them before the next test.
 */
#include "TestTemplates.h"

#include "platform/framework/Automation.h"

namespace fwtest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class ResourcesTest : public FrameworkTest {
protected:
    ~ResourcesTest() override { fw::ClearResources(); }
};

TEST_F(ResourcesTest, StringTableEntriesLoadByIdentifier)
{
    fw::RegisterString(3, u"1.05.00.2005\n");
    CString text = u"stale";
    EXPECT_TRUE(AfxLoadString(3, text));
    EXPECT_EQ(text, CString(u"1.05.00.2005\n"));
    // A failed load empties the string, so the text of the earlier load cannot be mistaken for a
    // result.
    EXPECT_FALSE(AfxLoadString(4, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ResourcesTest, PictureControlShowsItsBitmapAtItsOwnSizeTimesTheScale)
{
    fw::RegisterBitmap(kPictureBitmap, fw::Image(4, 3, kRed));
    fw::SetScale(2);
    CDialog dlg(kPictureDialog);
    ASSERT_TRUE(dlg.Create(kPictureDialog));
    // The scale counts when the dialog is created: the control stays at 4 x 2 by 3 x 2 pixels, or
    // 8 by 6, after it is set back. The template's 40 by 40 box plays no part.
    fw::SetScale(1);
    dlg.ShowWindow(SW_SHOW);
    CRect where;
    dlg.GetDlgItem(kPicture)->GetWindowRect(&where);
    EXPECT_EQ(where.Width(), 8);
    EXPECT_EQ(where.Height(), 6);
    fw::Image shot = fw::automation::Grab(&dlg);
    EXPECT_EQ(shot.Pixel(where.left, where.top), kRed);
    EXPECT_EQ(shot.Pixel(where.right - 1, where.bottom - 1), kRed);
    // The right edge is exclusive, so this is the first pixel beside the picture and must show the
    // dialog's own colour.
    EXPECT_EQ(shot.Pixel(where.right, where.top), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ResourcesTest, BitmapsLoadFromRegisteredImagesAndEncodedData)
{
    fw::RegisterBitmap(kPictureBitmap, fw::Image(5, 2, kRed));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(kPictureBitmap));
    EXPECT_EQ(bitmap.GetSize().cx, 5);
    EXPECT_EQ(bitmap.GetImage().Pixel(4, 1), kRed);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(kPictureBitmap + 1));
    const std::uint8_t notAnImage[] = {1, 2, 3, 4};
    // Data that cannot be decoded is refused and leaves nothing registered under the identifier.
    EXPECT_FALSE(fw::RegisterBitmapData(kPictureBitmap + 1, notAnImage));
    EXPECT_EQ(fw::FindBitmap(kPictureBitmap + 1), nullptr);
}

} // namespace
} // namespace fwtest
