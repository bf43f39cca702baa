// CStatic: a text, a sunken text field (SS_SUNKEN) or a picture (SS_BITMAP). A subclass may paint the
// control itself through ON_WM_PAINT.
#pragma once

#include "platform/framework/Wnd.h"

class CBitmap;

class CStatic : public CWnd {
public:
    CStatic() = default;
    ~CStatic() override = default;

    // Shows a copy of bitmap's image in a picture control (resized to the image); returns whether it did.
    BOOL SetBitmap(const CBitmap& bitmap);
};
