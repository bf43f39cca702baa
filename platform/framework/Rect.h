// CRect, CPoint and CSize: RECT, POINT and SIZE with the helpers the system code uses.
#pragma once

#include "platform/framework/AfxTypes.h"

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(LONG px, LONG py) : POINT{px, py} {}
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(LONG w, LONG h) : SIZE{w, h} {}
};

// Left and top are inside the rectangle, right and bottom just outside. Edges are not put in
// order, so width and height can be negative.
class CRect : public RECT {
public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the all-zero rectangle.
    CRect(LPCRECT r) : RECT(r ? *r : RECT{}) {}

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Also true for reversed edges. A rectangle with all edges at 5 is empty but not null.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(LONG l, LONG t, LONG r, LONG b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(LONG dx, LONG dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves both sides, so the width grows by twice dx: 10 to 20 with dx 3 becomes 7 to 23.
    void InflateRect(LONG dx, LONG dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }

    // Gives the callee this object itself, so what it writes lands here.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
