/*
 * Shows a picture in a QLabel. The setters store the new value, let FitPicture adjust the bounds
 * and then report the change; ApplyProperties decodes the stored bytes into a pixmap for the
 * label.
 */
#include "platform/forms/TImage.h"

#include "platform/forms/detail/Widget.h"

#include <QLabel>
#include <QPixmap>

namespace forms {

TImage::TImage(TComponent* owner) : TControl(owner)
{}

void TImage::SetPicture(const TPicture& picture)
{
    m_picture = picture;
    FitPicture();
    Changed();
}

void TImage::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    FitPicture();
    Changed();
}

void TImage::FitPicture()
{
    // An empty picture keeps the current bounds rather than shrinking the control to 0 by 0.
    // Turning AutoSize off also leaves them as they are.
    if (m_autoSize && !m_picture.Empty())
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
}

void TImage::CreateWidget(detail::Widget* parent)
{
    auto* view = new QLabel(parent ? parent->widget.data() : nullptr);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_widget = std::make_unique<detail::Widget>(view);
}

void TImage::ApplyProperties()
{
    TControl::ApplyProperties();
    auto* view = m_widget ? qobject_cast<QLabel*>(m_widget->widget.data()) : nullptr;
    if (!view)
        return;
    // For an empty picture the pixmap stays null, and setting it clears whatever the label showed
    // before.
    QPixmap pixmap;
    const auto bytes = m_picture.Bytes();
    if (!m_picture.Empty())
        pixmap.loadFromData(bytes.data(), static_cast<unsigned>(bytes.size()));
    view->setPixmap(pixmap);
}

} // namespace forms
