#include "platform/forms/Fonts.h"

#include "platform/forms/detail/Widget.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <string_view>
#include <utility>

namespace forms {

namespace {

// Liberation Sans (Debian's fonts-liberation2) has Arial's advance widths, so text laid out for Arial
// takes the same room. MS Sans Serif, the desktop's bitmap face, is about as wide and is drawn with it
// too. Arimo (fonts-croscore) has the same widths and stands in when Liberation Sans is missing.
constexpr const char* kHostFace = "Liberation Sans";
constexpr std::pair<std::string_view, const char*> kDesktopFaces[] = {
    {"Arial", kHostFace},
    {"MS Sans Serif", kHostFace},
};

QString HostFamily(const std::string& name)
{
    static const bool substitutes = [] {
        QFont::insertSubstitutions(kHostFace, {"Arimo"});
        return true;
    }();
    (void)substitutes;
    for (const auto& [desktop, host] : kDesktopFaces) {
        if (name == desktop)
            return host;
    }
    return QString::fromStdString(name);
}

} // namespace

namespace detail {

QFont ToQFont(const TFont& font)
{
    QFont qfont(HostFamily(font.Name));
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

std::string HostFace(const TFont& font)
{
    return QFontInfo(detail::ToQFont(font)).family().toStdString();
}

int TextWidth(const TFont& font, const std::string& text)
{
    return QFontMetrics(detail::ToQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

} // namespace forms
