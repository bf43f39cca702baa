// What a device context draws on and with. Private to the framework.
#pragma once

#include "platform/framework/AfxTypes.h"

#include <QFont>
#include <QImage>
#include <QPainter>

class CBitmap;
class CBrush;

namespace fw::detail {

class Window;

struct DcState {
    ~DcState() { Retarget(nullptr); }

    // Ends painting on the old target and begins on image (null: nothing to draw on).
    void Retarget(QImage* image)
    {
        if (painter.isActive())
            painter.end();
        target = image;
        if (target && !target->isNull()) {
            painter.begin(target);
            painter.setFont(font);
        }
    }
    bool CanDraw() const { return target && painter.isActive(); }

    QImage* target = nullptr;
    QPainter painter;
    CBitmap* bitmap = nullptr;
    CBrush* brush = nullptr;
    Window* window = nullptr;
    bool memory = false;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    QFont font;
};

} // namespace fw::detail
