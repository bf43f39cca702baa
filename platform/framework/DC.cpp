/*
 * Draws with a QPainter on a QImage behind the calls of a device context. The image comes from the
 * bitmap selected into a memory context, or from a window's surface between AttachWindowSurface
 * and DetachWindowSurface. DcState holds the target, painter, colours and selected objects, and
 * Retarget moves the painter from one image to another. The drawing calls test CanDraw first and
 * return without drawing if it fails, so a bitmap or surface has to be in place before them.
 */
#include "platform/framework/DC.h"

#include "platform/framework/Bitmap.h"
#include "platform/framework/Brush.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"
#include "platform/framework/detail/BitmapData.h"
#include "platform/framework/detail/DcState.h"
#include "platform/framework/detail/DialogStyle.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Window.h"

#include <QFontMetrics>

#include <algorithm>

using fw::detail::ToQColor;

namespace {

// RECT's right and bottom lie just outside the area, so their differences are the size: {10, 20,
// 60, 50} becomes 50 x 30 at (10, 20). A reversed rectangle gives a negative size.
QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int Alignment(UINT format)
{
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    bool single = (format & DT_SINGLELINE) != 0;
    // As in GDI, vertical alignment counts only together with DT_SINGLELINE; DT_VCENTER with
    // DT_WORDBREAK still draws from the top.
    if (single && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if (single && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    flags |= single ? Qt::TextSingleLine : 0;
    flags |= (format & DT_WORDBREAK) ? Qt::TextWordWrap : 0;
    return flags;
}

// A plain fill straight into the pixels, where the painter would write the colour unchanged: an opaque
// colour on a 32-bit image with no clip, transform or blending. A bar's gradient is hundreds of one-band
// fills, and the painter's way there costs far more than the pixels.
bool FillPixels(QPainter& painter, QImage& image, const QRect& rect, COLORREF colour)
{
    // The fill writes whole QRgb values, so only formats with that 32-bit layout qualify. The
    // colour is opaque, which makes its premultiplied and plain forms the same.
    const QImage::Format format = image.format();
    const bool plainImage = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied;
    const QPainter::CompositionMode mode = painter.compositionMode();
    const bool plainPainter = !painter.hasClipping() && painter.worldTransform().type() == QTransform::TxNone &&
        painter.opacity() == 1.0 &&
        (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source);
    // The painter draws into the image's own pixels; an image that shares them would copy them on the first
    // write here, away from the painter.
    if (!plainImage || !plainPainter || rect.width() < 0 || rect.height() < 0 || !image.isDetached())
        return false;
    // Raw writes have no bounds check, so the box is cut to the image first: x -5 and width 20
    // leave pixels 0 to 14. A box wholly outside counts as done, and the painter is not asked.
    const QRect box = rect.intersected(image.rect());
    if (box.isEmpty())
        return true;
    // COLORREF keeps red in the low byte and QRgb keeps blue there, so the channels are taken
    // apart and rebuilt: red 0x000000FF becomes 0xFFFF0000.
    const QRgb pixel = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        // The stride is in bytes and is added before the cast; box.left() is in pixels and is
        // added after it. QRect::bottom() is the last row itself, hence the <= in the loop.
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride) + box.left();
        std::fill(line, line + box.width(), pixel);
    }
    return true;
}

} // namespace

CDC::CDC() : m_state(std::make_unique<fw::detail::DcState>())
{
    m_state->font = fw::detail::DialogFont();
}

CDC::~CDC()
{
    // Deselects the bitmap, so that its selectedInto does not go on pointing at the state freed
    // with this context.
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // A context that already serves as a memory or window context is refused. The CDC argument is
    // ignored.
    if (m_state->memory || m_state->window)
        return FALSE;
    // Text drawn into a memory context needs the font database, which lives in the GUI application.
    fw::EnsureGuiApplication();
    m_state->memory = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_state)
        return FALSE;
    // This must run while memory is still set, because SelectObject returns at once for any other
    // context and the bitmap would stay marked as selected.
    SelectObject(static_cast<CBitmap*>(nullptr));
    m_state->Retarget(nullptr);
    // The result tells whether this was a memory context, so a second call returns FALSE.
    bool had = m_state->memory;
    m_state->memory = false;
    return had ? TRUE : FALSE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    if (!m_state->memory)
        return nullptr;
    // A bitmap can be selected into one context at a time. One that is not created or is held by
    // another context is refused with null, and the present selection stays. Selecting the same
    // bitmap again is allowed, and null deselects.
    if (bitmap && (!bitmap->m_data || (bitmap->m_data->selectedInto && bitmap->m_data->selectedInto != m_state.get())))
        return nullptr;
    CBitmap* previous = m_state->bitmap;
    if (previous && previous->m_data)
        previous->m_data->selectedInto = nullptr;
    m_state->bitmap = bitmap;
    if (bitmap)
        bitmap->m_data->selectedInto = m_state.get();
    // The target is the bitmap's own image and not a copy, so what is drawn shows in the bitmap.
    m_state->Retarget(bitmap ? &bitmap->m_data->image : nullptr);
    return previous;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* previous = m_state->brush;
    // The brush is only remembered and handed back; the fills below take their brush or colour as
    // an argument.
    m_state->brush = brush;
    return previous;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (rect && brush && brush->IsCreated())
        FillSolidRect(rect, brush->GetColor());
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    if (!rect || !m_state->CanDraw())
        return;
    const QRect box = ToQRect(*rect);
    // The direct fill is tried first; the painter takes over whenever FillPixels declines.
    if (!FillPixels(m_state->painter, *m_state->target, box, colour))
        m_state->painter.fillRect(box, ToQColor(colour));
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour)
{
    RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, colour);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    if (rop != SRCCOPY || !source || !m_state->CanDraw() || !source->m_state->target)
        return FALSE;
    QPainter& painter = m_state->painter;
    QPainter::CompositionMode mode = painter.compositionMode();
    // Source mode replaces the pixels, alpha included, instead of blending them. The old mode is
    // put back because later calls share this painter.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), *source->m_state->target, QRect(xSrc, ySrc, width, height));
    painter.setCompositionMode(mode);
    return TRUE;
}

// The colour is only stored, and DrawText reads it at each call. The previous value is returned so
// that a caller can restore it; the background colour and mode work the same way.
COLORREF CDC::SetTextColor(COLORREF colour)
{
    COLORREF previous = m_state->textColour;
    m_state->textColour = colour;
    return previous;
}

COLORREF CDC::GetTextColor() const
{
    return m_state->textColour;
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    COLORREF previous = m_state->bkColour;
    m_state->bkColour = colour;
    return previous;
}

COLORREF CDC::GetBkColor() const
{
    return m_state->bkColour;
}

int CDC::SetBkMode(int mode)
{
    int previous = m_state->bkMode;
    m_state->bkMode = mode;
    return previous;
}

int CDC::GetBkMode() const
{
    return m_state->bkMode;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    if (!rect || !m_state->CanDraw())
        return 0;
    QPainter& painter = m_state->painter;
    QRect box = ToQRect(*rect);
    QString shown = fw::detail::ToQString(text);
    int flags = Alignment(format);
    // Measured before drawing: an opaque background covers just the text's bounds, not the whole
    // rectangle, and has to be filled before the text goes on top. The height returned is that of
    // the text, all wrapped lines included.
    QRect bounds = painter.boundingRect(box, flags, shown);
    if (m_state->bkMode == OPAQUE)
        painter.fillRect(bounds, ToQColor(m_state->bkColour));
    painter.setPen(ToQColor(m_state->textColour));
    painter.drawText(box, flags, shown);
    return bounds.height();
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    if (!m_state->CanDraw())
        return FALSE;
    QFontMetrics metrics(m_state->painter.font());
    // The rectangle is fitted to the text with (x, y) as its top left corner and one spare pixel
    // of width: an advance of 40 at x 10 gives a right edge of 51.
    RECT rect{x, y, x + metrics.horizontalAdvance(fw::detail::ToQString(text)) + 1, y + metrics.height()};
    DrawText(text, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    return TRUE;
}

int CDC::GetClipBox(LPRECT rect) const
{
    if (!rect)
        return NULLREGION;
    // The box is the whole target, not the painter's clip: a 200 x 100 image gives {0, 0, 200,
    // 100}. Without a target the rectangle is zeroed.
    QImage* target = m_state->target;
    if (!target || target->isNull()) {
        *rect = RECT{};
        return NULLREGION;
    }
    *rect = RECT{0, 0, target->width(), target->height()};
    return SIMPLEREGION;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    QImage* target = m_state->target;
    if (!target || !target->valid(x, y))
        return CLR_INVALID;
    return fw::detail::FromQColor(QColor(target->pixel(x, y)));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    if (!m_state->CanDraw() || !m_state->target->valid(x, y))
        return CLR_INVALID;
    // Returns the colour asked for, without reading the pixel back.
    m_state->painter.fillRect(QRect(x, y, 1, 1), ToQColor(colour));
    return colour;
}

void CDC::AttachWindowSurface(CWnd* wnd)
{
    HWND window = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!fw::detail::Window::IsLive(window))
        return;
    m_state->window = window;
    // The widget's font replaces the dialog font set by the constructor.
    if (QWidget* widget = window->Widget())
        m_state->font = widget->font();
    m_state->Retarget(&window->Surface());
}

void CDC::DetachWindowSurface()
{
    fw::detail::Window* window = m_state->window;
    // The painter leaves the surface before KeepLastPaint is called. The state is cleared even if
    // the window was destroyed meanwhile, in which case the window itself is not touched.
    m_state->Retarget(nullptr);
    m_state->window = nullptr;
    if (!fw::detail::Window::IsLive(window))
        return;
    window->KeepLastPaint();
    QWidget* widget = window->Widget();
    // Drawing done outside a paint needs a repaint to reach the screen. Asking for one during a
    // paint would schedule another paint each time.
    if (!window->InPaint() && widget)
        widget->update();
}
