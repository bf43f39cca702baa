/*
 * Draws through device contexts and reads the pixels back to check the result. Most tests work off
 * screen on a MemoryCanvas, which pairs a context with a selected bitmap; a fresh bitmap is
 * expected to read as black, so untouched pixels can be told from drawn ones. The last two tests
 * put CHalfBar in place of a dialog's progress bar and look at what its paint handler leaves,
 * first in the control's own last paint and then in a grab of the whole dialog.
 */
#include "TestTemplates.h"

#include "platform/framework/Automation.h"

#include <utility>

namespace fwtest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A memory context with a bitmap of its own, selected for the context's lifetime.
struct MemoryCanvas {
    // The context must exist before the bitmap that is made to match it, and the bitmap before it
    // can be selected. The earlier selection is kept so that the destructor can put it back.
    MemoryCanvas(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        previous = dc.SelectObject(&bitmap);
    }
    // This body runs before the members are destroyed, and bitmap is destroyed before dc. Putting
    // the earlier selection back first means the bitmap is no longer held by a context when its
    // own destructor runs.
    ~MemoryCanvas() { dc.SelectObject(previous); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

// Paints its left half blue through an off-screen bitmap and a block copy; the right half is left to the
// background erase.
class CHalfBar : public CProgressCtrl {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        // Integer division rounds an odd width down: a client 101 wide gives a bitmap of 50
        // columns. The fill and the block copy below use the same half, so all three agree.
        bitmap.CreateCompatibleBitmap(&dc, client.Width() / 2, client.Height());
        CBitmap* old = memory.SelectObject(&bitmap);
        CBrush brush;
        brush.CreateSolidBrush(kBlue);
        CRect half(0, 0, client.Width() / 2, client.Height());
        memory.FillRect(&half, &brush);
        dc.BitBlt(0, 0, half.Width(), half.Height(), &memory, 0, 0, SRCCOPY);
        // Locals are destroyed in reverse order, bitmap before memory, so the bitmap has to leave
        // the context here.
        memory.SelectObject(old);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHalfBar, CProgressCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

using GdiTest = FrameworkTest;

TEST_F(GdiTest, MemoryContextFillsItsBitmap)
{
    MemoryCanvas canvas(10, 4);
    CRect box;
    EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 10, 4));
    CBrush red(kRed);
    CRect left(0, 0, 4, 4);
    canvas.dc.FillRect(&left, &red);
    // This call takes a position and a size, while CRect above takes edges with the right and
    // bottom excluded. Red therefore covers columns 0 to 3 and blue columns 4 to 9, with no gap or
    // overlap.
    canvas.dc.FillSolidRect(4, 0, 6, 4, kBlue);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(canvas.dc.GetPixel(3, 3), kRed);
    EXPECT_EQ(canvas.dc.GetPixel(4, 0), kBlue);
    EXPECT_EQ(canvas.dc.GetPixel(9, 3), kBlue);
    EXPECT_EQ(canvas.dc.GetPixel(10, 0), CLR_INVALID);
    // Reads the bitmap itself while it is still selected, so drawing must be visible there and not
    // only through the context.
    EXPECT_EQ(canvas.bitmap.GetImage().Pixel(3, 0), kRed);
}

// Fills clip to the bitmap, an empty rectangle fills nothing, and fills and block copies land in the order
// they are made, whichever way each reaches the pixels.
TEST_F(GdiTest, FillsClipToTheBitmapAndKeepTheirOrderWithBlockCopies)
{
    struct Case {
        const char* name;
        CRect fill;
        CPoint inside;  // a pixel the fill covers, or (-1, -1) for none
        CPoint outside; // a pixel it leaves white
    };
    // The first rectangle clips to columns and rows 0 to 2, which leaves (3, 3) white. The second
    // clips to columns 6 to 9 and rows 2 to 5, so (9, 5) is the last pixel of the bitmap and (5,
    // 5) lies just left of the fill.
    const Case cases[] = {
        {"reaching past the top left", CRect(-2, -2, 3, 3), CPoint(2, 2), CPoint(3, 3)},
        {"reaching past the bottom right", CRect(6, 2, 20, 20), CPoint(9, 5), CPoint(5, 5)},
        {"no width", CRect(2, 2, 2, 5), CPoint(-1, -1), CPoint(2, 2)},
        {"no height", CRect(2, 2, 5, 2), CPoint(-1, -1), CPoint(3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(10, 6);
        canvas.dc.FillSolidRect(0, 0, 10, 6, kWhite);
        canvas.dc.FillSolidRect(&c.fill, kRed);
        if (c.inside.x >= 0) {
            EXPECT_EQ(canvas.dc.GetPixel(c.inside.x, c.inside.y), kRed);
        }
        EXPECT_EQ(canvas.dc.GetPixel(c.outside.x, c.outside.y), kWhite);
    }
    MemoryCanvas source(4, 4);
    source.dc.FillSolidRect(0, 0, 4, 4, kBlue);
    MemoryCanvas target(10, 6);
    target.dc.FillSolidRect(0, 0, 10, 6, kRed);
    ASSERT_TRUE(target.dc.BitBlt(2, 1, 4, 4, &source.dc, 0, 0, SRCCOPY));
    // The copy covers columns 2 to 5 and rows 1 to 4, and this fill columns 4 to 7 and rows 0 to
    // 1. They overlap at (4, 1), which must be white because the fill came later, while (5, 4)
    // keeps the copy's blue.
    target.dc.FillSolidRect(4, 0, 4, 2, kWhite);
    const std::pair<CPoint, COLORREF> pixels[] = {
        {CPoint(1, 1), kRed},   {CPoint(3, 3), kBlue}, {CPoint(4, 1), kWhite},
        {CPoint(7, 0), kWhite}, {CPoint(5, 4), kBlue}, {CPoint(8, 3), kRed},
    };
    for (const auto& [point, colour] : pixels)
        EXPECT_EQ(target.dc.GetPixel(point.x, point.y), colour) << point.x << ", " << point.y;
}

TEST_F(GdiTest, BlockCopyCopiesTheSourceRectangleOnly)
{
    MemoryCanvas source(4, 4);
    source.dc.FillSolidRect(0, 0, 4, 4, kRed);
    source.dc.SetPixel(1, 1, kBlue);
    MemoryCanvas target(8, 8);
    // Reading starts at (1, 1) in the source, so its one blue pixel lands on (2, 3) and the red
    // one at (2, 2) lands on (3, 4). The black pixels checked below are direct neighbours of the
    // copied square.
    EXPECT_TRUE(target.dc.BitBlt(2, 3, 2, 2, &source.dc, 1, 1, SRCCOPY));
    EXPECT_EQ(target.dc.GetPixel(2, 3), kBlue);
    EXPECT_EQ(target.dc.GetPixel(3, 4), kRed);
    EXPECT_EQ(target.dc.GetPixel(1, 3), kBlack);
    EXPECT_EQ(target.dc.GetPixel(4, 3), kBlack);
    EXPECT_EQ(target.dc.GetPixel(2, 5), kBlack);
}

TEST_F(GdiTest, ABitmapIsSelectedIntoOneContextAndCannotBeDeletedThere)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 3, 3));
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
    CDC other;
    other.CreateCompatibleDC(&dc);
    // A refused selection returns null, just as a first successful one does above. The pixel read
    // that follows tells them apart: this context still has no bitmap to read.
    EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
    EXPECT_EQ(other.GetPixel(0, 0), CLR_INVALID);
    EXPECT_FALSE(bitmap.DeleteObject());
    // Selecting a null bitmap releases the current one and returns it, after which the deletion
    // refused above succeeds.
    EXPECT_EQ(dc.SelectObject(static_cast<CBitmap*>(nullptr)), &bitmap);
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
}

TEST_F(GdiTest, CentredTransparentTextLeavesTheBackgroundAndSitsInTheMiddle)
{
    MemoryCanvas canvas(120, 30);
    canvas.dc.SetTextColor(kWhite);
    canvas.dc.SetBkMode(TRANSPARENT);
    CRect rect(0, 0, 120, 30);
    EXPECT_GT(canvas.dc.DrawText(u"50 %", &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    // The bounds start inside out, so if no pixel differs from black, right stays below left and
    // the assertion after the loop reports it.
    int left = 120;
    int right = -1;
    int top = 30;
    int bottom = -1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (canvas.dc.GetPixel(x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, left) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 60.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2.0, 15.0, 4.0);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kBlack);
}

TEST_F(GdiTest, SelfPaintingControlsLastPaintHoldsItsPixels)
{
    CRecordingDialog dlg;
    ASSERT_TRUE(dlg.Create(kControlsDialog));
    CHalfBar bar;
    ASSERT_TRUE(bar.SubclassDlgItem(kBar, &dlg));
    EXPECT_TRUE(fw::automation::LastPaint(&bar).IsNull());
    fw::automation::PaintNow(&bar);
    fw::Image paint = fw::automation::LastPaint(&bar);
    CRect client;
    bar.GetClientRect(&client);
    ASSERT_EQ(paint.width, client.Width());
    ASSERT_EQ(paint.height, client.Height());
    // One explicit paint gives exactly one run of the handler, so fetching the image and the
    // client rectangle must not cause another.
    EXPECT_EQ(bar.paints, 1);
    EXPECT_EQ(paint.Pixel(0, 0), kBlue);
    EXPECT_EQ(paint.Pixel(client.Width() / 2 - 1, client.Height() - 1), kBlue);
    // The handler never draws in this half, so the colour comes from the background erase.
    EXPECT_EQ(paint.Pixel(client.Width() - 1, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GdiTest, GrabbingAWindowRunsTheControlsOwnPaint)
{
    CRecordingDialog dlg;
    ASSERT_TRUE(dlg.Create(kControlsDialog));
    dlg.ShowWindow(SW_SHOW);
    CHalfBar bar;
    ASSERT_TRUE(bar.SubclassDlgItem(kBar, &dlg));
    fw::Image shot = fw::automation::Grab(&dlg);
    ASSERT_FALSE(shot.IsNull());
    // Only a lower bound is checked, since showing the dialog may paint the bar as well as the
    // grab.
    EXPECT_GE(bar.paints, 1);
    CRect where;
    bar.GetWindowRect(&where);
    EXPECT_EQ(shot.Pixel(where.left + 1, where.top + 1), kBlue);
}

} // namespace
} // namespace fwtest
