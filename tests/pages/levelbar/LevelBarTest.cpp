#include "pages/CLevelBar.h"

#include "platform/framework/Automation.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/VirtualLoop.h"
#include "resources/StatusTemplate130Ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kHostTemplate = 60002;
// The bar sits in a host of its own, under the Status page's identifier for it.
using resources::status_template130::IDC_SIGNAL_BAR;
constexpr COLORREF kStatusStart = RGB(175, 238, 238);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct ColourRun {
    COLORREF colour;
    int start;
    int length;
};

// The runs of equal colour along row y.
std::vector<ColourRun> RunsOf(const fw::Image& image, int y)
{
    std::vector<ColourRun> runs;
    for (int x = 0; x < image.width; ++x) {
        const COLORREF c = image.Pixel(x, y);
        if (runs.empty() || runs.back().colour != c)
            runs.push_back({c, x, 1});
        else
            ++runs.back().length;
    }
    return runs;
}

// A dialog that holds one progress bar, taken over by the bar under test and sized so that every band of
// a gradient is a whole number of pixels wide.
class LevelBarTest : public ::testing::Test {
protected:
    LevelBarTest()
    {
        fw::DialogTemplate t;
        t.id = kHostTemplate;
        t.caption = u"Bars";
        t.cx = 400;
        t.cy = 40;
        fw::DlgControl bar;
        bar.kind = fw::ControlKind::ProgressBar;
        bar.id = IDC_SIGNAL_BAR;
        bar.x = 0;
        bar.y = 0;
        bar.cx = 70;
        bar.cy = 12;
        bar.style = WS_BORDER;
        t.controls.push_back(bar);
        fw::RegisterDialogTemplate(t);
        host.Create(kHostTemplate);
        levelBar.SubclassDlgItem(IDC_SIGNAL_BAR, &host);
    }
    ~LevelBarTest() override { host.DestroyWindow(); }

    void SizeBar(int width, int height) { levelBar.MoveWindow(0, 0, width, height); }
    void UseStatusColours()
    {
        levelBar.SetStartColor(kStatusStart);
        levelBar.SetEndColor(kBlue);
    }
    fw::Image Paint()
    {
        fw::automation::PaintNow(&levelBar);
        return fw::automation::LastPaint(&levelBar);
    }

    fw::VirtualLoop loop;
    CDialog host;
    CLevelBar levelBar;
};

TEST_F(LevelBarTest, StartsWithTheDocumentedSettings)
{
    EXPECT_EQ(levelBar.GetLower(), 0);
    EXPECT_EQ(levelBar.GetUpper(), 100);
    EXPECT_EQ(levelBar.GetLevel(), 0);
    EXPECT_EQ(levelBar.GetStartColor(), RGB(255, 0, 0));
    EXPECT_EQ(levelBar.GetEndColor(), kBlue);
    EXPECT_EQ(levelBar.GetBackgroundColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(levelBar.GetTextColor(), kWhite);
    EXPECT_FALSE(levelBar.IsPercentShown());
}

struct GradientCase {
    const char* name;
    bool statusColours;
    int bands;
    COLORREF first;
    COLORREF middle; // band bands / 2
    COLORREF last;
};

class LevelBarGradientTest : public LevelBarTest, public ::testing::WithParamInterface<GradientCase> {};

// Each band is two pixels wide; the last band stops one step short of the end colour.
TEST_P(LevelBarGradientTest, AFullBarIsOneBandPerStepOfTheLargestColourDifference)
{
    const GradientCase& c = GetParam();
    if (c.statusColours)
        UseStatusColours();
    SizeBar(2 * c.bands, 12);
    levelBar.SetPos(100);
    const fw::Image image = Paint();
    ASSERT_EQ(image.width, 2 * c.bands);
    for (int y : {0, 11}) {
        const std::vector<ColourRun> runs = RunsOf(image, y);
        ASSERT_EQ(static_cast<int>(runs.size()), c.bands) << "row " << y;
        for (const ColourRun& run : runs)
            EXPECT_EQ(run.length, 2) << "band at x " << run.start;
        EXPECT_EQ(runs.front().colour, c.first);
        EXPECT_EQ(runs[static_cast<std::size_t>(c.bands / 2)].colour, c.middle);
        EXPECT_EQ(runs.back().colour, c.last);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Colours, LevelBarGradientTest,
    ::testing::Values(GradientCase{"StatusPage", true, 238, kStatusStart, RGB(87, 119, 246), RGB(0, 1, 254)},
                      GradientCase{"Defaults", false, 255, RGB(255, 0, 0), RGB(128, 0, 127), RGB(1, 0, 254)}),
    [](const auto& param) { return std::string(param.param.name); });

struct CutCase {
    int position;
    int backgroundFrom; // first pixel of the background; the width when there is none
};

class LevelBarCutTest : public LevelBarTest, public ::testing::WithParamInterface<CutCase> {};

// 238 bands of 2 pixels on a 476-pixel bar: the band that holds the fill edge is painted completely.
TEST_P(LevelBarCutTest, TheGradientStopsAfterTheBandThatHoldsTheFillEdge)
{
    const CutCase& c = GetParam();
    UseStatusColours();
    SizeBar(476, 12);
    levelBar.SetPos(c.position);
    const fw::Image image = Paint();
    for (int y : {0, 11}) {
        const std::vector<ColourRun> runs = RunsOf(image, y);
        const ColourRun& last = runs.back();
        if (c.backgroundFrom == 476) {
            EXPECT_EQ(last.colour, RGB(0, 1, 254));
            continue;
        }
        EXPECT_EQ(last.colour, GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(last.start, c.backgroundFrom);
        EXPECT_EQ(last.length, 476 - c.backgroundFrom);
        EXPECT_EQ(runs.front().colour, kStatusStart);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, LevelBarCutTest,
                         ::testing::Values(CutCase{0, 2}, CutCase{33, 158}, CutCase{50, 240}, CutCase{99, 472},
                                           CutCase{100, 476}));

TEST_F(LevelBarTest, APositionOutsideTheRangeIsOnePlainButtonFaceField)
{
    UseStatusColours();
    levelBar.ShowPercent(TRUE);
    SizeBar(120, 18);
    for (int position : {150, -1, 101}) {
        levelBar.SetPos(position);
        const fw::Image image = Paint();
        ASSERT_FALSE(image.IsNull());
        for (COLORREF pixel : image.pixels)
            ASSERT_EQ(pixel, GetSysColor(COLOR_BTNFACE)) << "position " << position;
    }
}

// The text is antialiased: its pixels are blends toward the text colour, centred on the bar.
TEST_F(LevelBarTest, ThePercentageIsDrawnCentredOverTheGradientInTheTextColour)
{
    UseStatusColours();
    SizeBar(120, 18);
    levelBar.SetPos(50);
    levelBar.SetTextColor(RGB(255, 0, 255));
    const fw::Image plain = Paint();
    levelBar.ShowPercent(TRUE);
    const fw::Image withText = Paint();
    int changed = 0;
    int left = plain.width;
    int right = -1;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            const COLORREF before = plain.Pixel(x, y);
            const COLORREF after = withText.Pixel(x, y);
            if (before == after)
                continue;
            ++changed;
            left = std::min(left, x);
            right = std::max(right, x);
            // Toward magenta: more red and less green than the field under it.
            EXPECT_GE(GetRValue(after), GetRValue(before));
            EXPECT_LE(GetGValue(after), GetGValue(before));
        }
    }
    EXPECT_GT(changed, 10);
    EXPECT_NEAR((left + right) / 2.0, plain.width / 2.0, 3.0);
}

TEST(LevelBarPercentText, IsThePositionAsAWholePercentOfTheUpperBound)
{
    EXPECT_EQ(CLevelBar::FormatPercent(0, 100), CString(u"0 %"));
    EXPECT_EQ(CLevelBar::FormatPercent(100, 100), CString(u"100 %"));
    EXPECT_EQ(CLevelBar::FormatPercent(50, 200), CString(u"25 %"));
    EXPECT_EQ(CLevelBar::FormatPercent(2, 3), CString(u"67 %"));
}

// Until the next SetPos a bar shows its lower bound, whatever the position was before.
TEST_F(LevelBarTest, SetRangeShowsTheLowerBoundUntilTheNextPosition)
{
    UseStatusColours();
    SizeBar(476, 12);
    levelBar.SetPos(70);
    levelBar.SetRange(0, 100);
    EXPECT_EQ(levelBar.GetLevel(), 0);
    EXPECT_EQ(RunsOf(Paint(), 0).back().start, 2);
    int lower = -1;
    int upper = -1;
    levelBar.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
}

TEST_F(LevelBarTest, SetPosHandsThePositionToTheControl)
{
    levelBar.SetPos(42);
    EXPECT_EQ(levelBar.GetLevel(), 42);
    EXPECT_EQ(levelBar.GetPos(), 42);
}

// Equal colours have no steps; the bar then shows the fill in that colour up to the fill edge.
TEST_F(LevelBarTest, EqualColoursShowAPlainFillUpToThePosition)
{
    levelBar.SetStartColor(RGB(0, 128, 0));
    levelBar.SetEndColor(RGB(0, 128, 0));
    SizeBar(200, 12);
    levelBar.SetPos(25);
    const std::vector<ColourRun> runs = RunsOf(Paint(), 5);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].colour, RGB(0, 128, 0));
    EXPECT_EQ(runs[0].length, 50);
    EXPECT_EQ(runs[1].colour, GetSysColor(COLOR_BTNFACE));
}

} // namespace
