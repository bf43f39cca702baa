// CLevelBar: the signal and quality bar of the Status page. It takes over a progress bar of a dialog
// template and paints it itself: a colour gradient from the start colour at the left edge to the end
// colour at the right edge, cut off after the band that holds the current position, with an optional
// centred percentage. A position outside the range shows a plain button-face field.
#pragma once

#include "platform/framework/ProgressCtrl.h"

class CDC;

class CLevelBar : public CProgressCtrl {
public:
    CLevelBar();
    ~CLevelBar() override;

    // Stores the bounds, moves the position to the lower bound and hands the range to the control.
    void SetRange(int lower, int upper);
    // Stores the position and hands it to the control, which repaints. Returns the previous position.
    int SetPos(int pos);

    // Read at the next paint.
    void SetStartColor(COLORREF colour) { m_clrStart = colour; }
    void SetEndColor(COLORREF colour) { m_clrEnd = colour; }
    void SetTextColor(COLORREF colour) { m_clrText = colour; }
    void ShowPercent(BOOL show) { m_bShowPercent = show; }

    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    int GetLevel() const { return m_nPos; }
    COLORREF GetStartColor() const { return m_clrStart; }
    COLORREF GetEndColor() const { return m_clrEnd; }
    COLORREF GetBackgroundColor() const { return m_clrBk; }
    COLORREF GetTextColor() const { return m_clrText; }
    BOOL IsPercentShown() const { return m_bShowPercent; }

    // The percentage text of position in a range up to upper: "%.0f %%" of position x 100 / upper.
    static CString FormatPercent(int position, int upper);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // Width of the filled part of a client area width pixels wide.
    int FillWidth(int width) const;
    void DrawGradient(CDC& dc, int width, int height, int fillWidth) const;
    // The gradient of two equal colours: no steps, so the fill is drawn as one plain field.
    void DrawPlain(CDC& dc, int width, int height, int fillWidth) const;
    void DrawPercent(CDC& dc, CRect client) const;

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    COLORREF m_clrStart;
    COLORREF m_clrEnd;
    COLORREF m_clrBk;
    COLORREF m_clrText;
    BOOL m_bShowPercent = FALSE;
};
