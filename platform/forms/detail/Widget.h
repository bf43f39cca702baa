// The Qt window behind a control. Private to the forms layer's sources.
#pragma once

#include "platform/forms/TControl.h"
#include "platform/forms/Types.h"
#include "platform/framework/detail/QtConversions.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>

namespace forms::detail {

struct Widget {
    explicit Widget(QWidget* w) : widget(w) {}
    ~Widget() { delete widget.data(); }
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Null once Qt has freed the window with its parent.
    QPointer<QWidget> widget;
};

// The forms layer's own sources reach a control's window through here.
struct Access {
    static QWidget* WidgetOf(const forms::TControl& control);
};

QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);

} // namespace forms::detail
