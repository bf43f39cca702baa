/*
 * Paints a progress control as a colour gradient with an optional percentage. SetRange and SetPos
 * keep the bounds and the position in members as well as passing them to the control, and OnPaint
 * works from the members alone. For a position within the range, FillWidth turns it into pixels,
 * DrawGradient paints an off-screen context and DrawPercent writes on top of the copied result.
 * The object must be attached to its window before a range or position is set, because both send
 * it a message.
 */
#include "pages/CLevelBar.h"

#include "pages/COffscreenDC.h"
#include "platform/framework/Brush.h"
#include "platform/framework/PaintDC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Truncates toward zero like a C cast, but a value with no int (a range whose upper bound is 0) gives
// a defined result instead of undefined behaviour.
int Truncate(float value)
{
    // NaN has to be caught first, since its comparisons below are all false and it would reach the
    // cast. Position 0 in a range of 0 to 0 gives 0/0 and so a fill width of 0.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

BYTE Channel(BYTE start, int step, float increment)
{
    // As step stays below the number of steps, the result lies between the start and end values
    // and fits a byte. From 238 with increment -1, step 120 gives 118.
    return static_cast<BYTE>(Truncate(static_cast<float>(start) + static_cast<float>(step) * increment));
}

} // namespace

CLevelBar::CLevelBar()
    : m_clrStart(RGB(255, 0, 0)),
      m_clrEnd(RGB(0, 0, 255)),
      m_clrBk(GetSysColor(COLOR_BTNFACE)),
      m_clrText(RGB(255, 255, 255))
{}

CLevelBar::~CLevelBar() = default;

BEGIN_MESSAGE_MAP(CLevelBar, CProgressCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CLevelBar::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = lower;
    // Each bound travels in 16 bits of the message parameter, while the members keep the full int.
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<UINT>(lower), static_cast<UINT>(upper)));
}

int CLevelBar::SetPos(int pos)
{
    // Stored without clamping: a position outside the range is what makes OnPaint show the plain
    // field.
    m_nPos = pos;
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos), 0));
}

BOOL CLevelBar::OnEraseBkgnd(CDC* pDC)
{
    return CProgressCtrl::OnEraseBkgnd(pDC);
}

void CLevelBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    if (m_nPos < m_nLower || m_nPos > m_nUpper) {
        CBrush face(GetSysColor(COLOR_BTNFACE));
        dc.FillRect(client, &face);
        return;
    }
    {
        // The inner block matters: its end destroys the off-screen context, which copies the
        // gradient to the window. The percentage is drawn after that, or the copy would cover it.
        COffscreenDC offscreen(&dc);
        DrawGradient(offscreen, client.Width(), client.Height(), FillWidth(client.Width()));
    }
    if (m_bShowPercent)
        DrawPercent(dc, client);
}

// The lower bound takes no part in the fraction: the bar is read as a share of the upper bound.
int CLevelBar::FillWidth(int width) const
{
    return Truncate(static_cast<float>(m_nPos) / static_cast<float>(m_nUpper) * static_cast<float>(width));
}

// The gradient always spans the whole width; the position only decides after which band it stops, so
// the band that holds the fill edge is painted completely.
void CLevelBar::DrawGradient(CDC& dc, int width, int height, int fillWidth) const
{
    const BYTE r = GetRValue(m_clrStart);
    const BYTE g = GetGValue(m_clrStart);
    const BYTE b = GetBValue(m_clrStart);
    const int dR = GetRValue(m_clrEnd) - r;
    const int dG = GetGValue(m_clrEnd) - g;
    const int dB = GetBValue(m_clrEnd) - b;
    const int steps = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    // Equal colours must leave here, because the divisions below use steps as divisor.
    if (steps == 0) {
        DrawPlain(dc, width, height, fillWidth);
        return;
    }
    const float n = static_cast<float>(steps);
    const float band = static_cast<float>(width) / n;
    const float stepR = static_cast<float>(dR) / n;
    const float stepG = static_cast<float>(dG) / n;
    const float stepB = static_cast<float>(dB) / n;
    for (int i = 0; i < steps; ++i) {
        // The right edge of one band and the left edge of the next come from the same product, so
        // no gap opens between them. Bands narrower than a pixel can come out empty.
        const CRect rect(Truncate(static_cast<float>(i) * band), 0, Truncate(static_cast<float>(i + 1) * band),
                         height + 1);
        CBrush brush(RGB(Channel(r, i, stepR), Channel(g, i, stepG), Channel(b, i, stepB)));
        dc.FillRect(rect, &brush);
        // With 238 steps on 476 pixels a band is 2 wide. Position 50 of 100 gives fillWidth 238;
        // the band ending at 238 does not stop the loop, the next one, ending at 240, does.
        if (rect.right > fillWidth) {
            CBrush background(m_clrBk);
            const CRect rest(rect.right, 0, width, height);
            dc.FillRect(rest, &background);
            return;
        }
    }
}

void CLevelBar::DrawPlain(CDC& dc, int width, int height, int fillWidth) const
{
    // A negative position in a range that allows it gives a negative width; clamping keeps both
    // rectangles from turning inside out.
    const int edge = std::clamp(fillWidth, 0, width);
    CBrush fill(m_clrStart);
    CBrush background(m_clrBk);
    const CRect filled(0, 0, edge, height);
    const CRect rest(edge, 0, width, height);
    dc.FillRect(filled, &fill);
    dc.FillRect(rest, &background);
}

CString CLevelBar::FormatPercent(int position, int upper)
{
    // The format rounds where FillWidth truncates: 2 of 3 gives 66.67 and reads "67 %".
    const float percent = static_cast<float>(position) * 100.0f / static_cast<float>(upper);
    return FormatString(u"%.0f %%", static_cast<double>(percent));
}

void CLevelBar::DrawPercent(CDC& dc, CRect client) const
{
    const CString text = FormatPercent(m_nPos, m_nUpper);
    dc.SetTextColor(m_clrText);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
