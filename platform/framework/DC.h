// CDC: a device context. A memory context (CreateCompatibleDC) draws into the bitmap selected into it;
// a window's paint context (CPaintDC) draws into the window's paint surface, which is shown on screen
// and kept as the window's last paint (fw::automation::LastPaint).
#pragma once

#include "platform/framework/Rect.h"
#include "platform/win/CString.h"

#include <memory>

class CBitmap;
class CBrush;
class CWnd;

namespace fw::detail {
struct DcState;
}

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context compatible with dc (dc may be null); it has no bitmap until one is selected.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Selects bitmap (null: none) and returns the bitmap selected before (null: none).
    CBitmap* SelectObject(CBitmap* bitmap);
    CBrush* SelectObject(CBrush* brush);

    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    // Copies width x height pixels from source at xSrc, ySrc to x, y (SRCCOPY only).
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);

    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    // Draws text in rect with DT_ alignment flags; returns the text height.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, const CString& text);

    // The drawing area's bounds: the paint surface of a paint context, the selected bitmap of a memory
    // context. Returns SIMPLEREGION, or NULLREGION when there is nothing to draw on.
    int GetClipBox(LPRECT rect) const;
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF colour);

protected:
    // A paint context draws on a window's surface.
    void AttachWindowSurface(CWnd* wnd);
    void DetachWindowSurface();
    std::unique_ptr<fw::detail::DcState> m_state;
};
