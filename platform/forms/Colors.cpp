#include "platform/forms/Types.h"
#include "platform/forms/detail/Widget.h"

#include <QFontDatabase>

namespace forms {

TColor ColorToRGB(TColor color)
{
    if ((color & clSystemColor) == 0)
        return color & 0x00FFFFFF;
    // The desktop's classic scheme: a warm grey face with a darker scroll bar track.
    switch (color) {
    case clScrollBar:
        return RGB(212, 208, 200);
    case clWindow:
    case clBtnHighlight:
        return RGB(255, 255, 255);
    case clBtnFace:
        return RGB(236, 233, 216);
    case clBtnShadow:
    case clGrayText:
        return RGB(172, 168, 153);
    case clWindowText:
    case clBtnText:
    default:
        return RGB(0, 0, 0);
    }
}

namespace detail {

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

namespace {

// The desktop's fonts are not on this host; these have the same widths near enough.
void InstallSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"Nimbus Sans", "Liberation Sans", "Arimo", "DejaVu Sans"});
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Nimbus Sans", "Arimo", "DejaVu Sans"});
        return true;
    }();
    (void)installed;
}

} // namespace

QFont ToQFont(const TFont& font)
{
    InstallSubstitutes();
    QFont qfont(QString::fromStdString(font.Name));
    // A negative height is the character height, which is what a pixel size means here; a positive one
    // includes the internal leading, about a fifth of it.
    const int pixels = font.Height < 0 ? -font.Height : (font.Height * 4 + 2) / 5;
    qfont.setPixelSize(pixels > 0 ? pixels : 11);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}

} // namespace detail
} // namespace forms
