// COffscreenDC: a memory context as large as a target context's drawing area. What is drawn into it
// reaches the target in one block copy when it goes out of scope, so a control that is repainted every
// few seconds never shows a half-drawn state.
#pragma once

#include "platform/framework/Bitmap.h"
#include "platform/framework/DC.h"
#include "platform/framework/Rect.h"

class COffscreenDC : public CDC {
public:
    // Takes target's clip box and draws into a compatible bitmap of its size; (0, 0) of this context is
    // the clip box's top-left corner on the target.
    explicit COffscreenDC(CDC* target);
    // Copies the bitmap to the target at the clip box and releases the bitmap and the memory context.
    ~COffscreenDC() override;

    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

private:
    CDC* m_pTarget;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    bool m_bReady = false;
};
