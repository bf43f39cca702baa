#include "platform/framework/detail/DialogStyle.h"

#include "platform/framework/DialogTemplate.h"

#include <QApplication>
#include <QProxyStyle>

namespace fw::detail {

QFont DialogFont()
{
    QFont font;
    font.setPixelSize(10 * GetScale());
    return font;
}

namespace {

// The platform's own look, with the parts it draws at a fixed pixel size (check and radio marks, scroll
// bars, the sheet's tab arrows) grown with the user's scale, and tabs as narrow as a handheld's: a few
// pixels either side of the caption, so that the five captions of a page-wide sheet fit without arrows.
class DialogStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_TabBarTabHSpace:
            return 10 * GetScale();
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_TabBarScrollButtonWidth:
            return base * GetScale();
        default:
            return base;
        }
    }
};

} // namespace

void InstallDialogStyle()
{
    QApplication::setStyle(new DialogStyle);
}

} // namespace fw::detail
