#include "platform/framework/detail/QtConversions.h"

namespace fw::detail {

QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF FromQColor(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

Image ToImage(const QImage& source)
{
    if (source.isNull())
        return Image();
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    Image result(width, height);
    COLORREF* out = result.pixels.data();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // 0xAARRGGBB to 0x00BBGGRR.
        for (int x = 0; x < width; ++x, ++out) {
            const QRgb p = line[x];
            *out = ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
    return result;
}

QImage ToQImage(const Image& source)
{
    if (source.IsNull())
        return QImage();
    QImage image(source.width, source.height, QImage::Format_RGB32);
    auto in = source.pixels.begin();
    for (int y = 0; y < source.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < source.width; ++x, ++in)
            line[x] = qRgb(GetRValue(*in), GetGValue(*in), GetBValue(*in));
    }
    return image;
}

CString FromQString(const QString& text)
{
    return CString(
        std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

QString ToQString(const CString& text)
{
    return QString::fromUtf16(text.c_str(), text.GetLength());
}

} // namespace fw::detail
