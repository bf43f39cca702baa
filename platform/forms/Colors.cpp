#include "platform/forms/Types.h"
#include "platform/forms/detail/Widget.h"
#include "platform/framework/detail/QtConversions.h"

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
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

} // namespace detail
} // namespace forms
