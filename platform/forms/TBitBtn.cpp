/*
 * Backs a button control with a QPushButton and turns its glyph strip into an icon. A click, by
 * mouse or through UserClick, makes Qt emit clicked, which runs Click and so OnClick. Property
 * changes pass through Changed to ApplyProperties, which rebuilds the icon and updates the caption
 * and palette; until there is a widget the values are just stored.
 */
#include "platform/forms/TBitBtn.h"

#include "platform/forms/detail/Widget.h"
#include "platform/framework/detail/QtConversions.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

namespace forms {

namespace {

QImage WithTransparency(QImage image)
{
    if (image.hasAlphaChannel())
        return image;
    // The corner is read once for the whole strip, so the first image's background colour is
    // cleared in the others too.
    const QRgb key = image.pixel(0, image.height() - 1);
    // A format without alpha could not hold the transparent pixels written below.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0x00FFFFFF) == (key & 0x00FFFFFF))
                image.setPixel(x, y, 0);
        }
    }
    return image;
}

QIcon GlyphIcon(const TPicture& glyph, int count, QSize& size)
{
    QImage strip;
    const auto bytes = glyph.Bytes();
    if (glyph.Empty() || !strip.loadFromData(bytes.data(), static_cast<int>(bytes.size())))
        return {};
    strip = WithTransparency(strip);
    // SetNumGlyphs keeps count at 1 or more, so the division is defined. A strip 64 wide with 4
    // glyphs gives 16 each: columns 0 to 15 are the normal image, 16 to 31 the disabled one, and
    // the rest stay unused.
    const int width = strip.width() / count;
    size = QSize(width, strip.height());
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(strip.copy(0, 0, width, strip.height())), QIcon::Normal);
    if (count >= 2)
        icon.addPixmap(QPixmap::fromImage(strip.copy(width, 0, width, strip.height())), QIcon::Disabled);
    return icon;
}

} // namespace

TBitBtn::TBitBtn(TComponent* owner) : TControl(owner)
{}

void TBitBtn::SetGlyph(const TPicture& glyph)
{
    m_glyph = glyph;
    Changed();
}

bool TBitBtn::SetNumGlyphs(int count)
{
    if (count < 1 || count > kMaxGlyphs)
        return false;
    m_numGlyphs = count;
    Changed();
    return true;
}

void TBitBtn::UserClick()
{
    auto* button = m_widget ? qobject_cast<QPushButton*>(m_widget->widget.data()) : nullptr;
    if (button && Showing())
        button->click(); // a disabled button ignores it, as it ignores the mouse
}

void TBitBtn::CreateWidget(detail::Widget* parent)
{
    auto* button = new QPushButton(parent ? parent->widget.data() : nullptr);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
    m_widget = std::make_unique<detail::Widget>(button);
}

void TBitBtn::ApplyProperties()
{
    TControl::ApplyProperties();
    auto* button = m_widget ? qobject_cast<QPushButton*>(m_widget->widget.data()) : nullptr;
    if (!button)
        return;
    button->setText(QString::fromStdString(Caption()));
    QSize size;
    const QIcon icon = GlyphIcon(m_glyph, m_numGlyphs, size);
    button->setIcon(icon);
    // Without an icon, size was never set.
    if (!icon.isNull())
        button->setIconSize(size);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, detail::ToQColor(clBtnFace));
    palette.setColor(QPalette::ButtonText, detail::ToQColor(Font().Color));
    button->setPalette(palette);
}

} // namespace forms
