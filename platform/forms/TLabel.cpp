/*
 * Shows a caption through a QLabel. CreateWidget fixes the layout and text format once, and
 * ApplyProperties then copies caption and font colour to the label.
 */
#include "platform/forms/TLabel.h"

#include "platform/forms/detail/Widget.h"
#include "platform/framework/detail/QtConversions.h"

#include <QLabel>

namespace forms {

TLabel::TLabel(TComponent* owner) : TControl(owner)
{}

void TLabel::CreateWidget(detail::Widget* parent)
{
    auto* label = new QLabel(parent ? parent->widget.data() : nullptr);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this QLabel guesses the format, and a caption such as "<b>x</b>" would appear as
    // bold text instead of literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    m_widget = std::make_unique<detail::Widget>(label);
}

void TLabel::ApplyProperties()
{
    TControl::ApplyProperties();
    auto* label = m_widget ? qobject_cast<QLabel*>(m_widget->widget.data()) : nullptr;
    if (!label)
        return;
    label->setText(QString::fromStdString(Caption()));
    // Starts from the label's present palette, so only the text colour changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, detail::ToQColor(Font().Color));
    label->setPalette(palette);
}

} // namespace forms
