// CBrush: a solid brush.
#pragma once

#include "platform/framework/GdiObject.h"

// Pairs a colour with a flag that says whether it counts: CDC::FillRect draws nothing while
// IsCreated is FALSE, but GetColor does not check.
class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    ~CBrush() override = default;

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL DeleteObject() override;
    BOOL IsCreated() const override { return m_created ? TRUE : FALSE; }
    COLORREF GetColor() const { return m_colour; }

private:
    COLORREF m_colour = 0;
    bool m_created = false;
};
