// Conversions between the framework's own types and Qt's: colours, images and strings. Private to the
// framework.
#pragma once

#include "platform/framework/AfxTypes.h"
#include "platform/framework/Image.h"
#include "platform/win/CString.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace fw::detail {

// COLORREF and QColor.
QColor ToQColor(COLORREF colour);
COLORREF FromQColor(const QColor& colour);
Image ToImage(const QImage& image);
QImage ToQImage(const Image& image);

CString FromQString(const QString& text);
QString ToQString(const CString& text);

} // namespace fw::detail
