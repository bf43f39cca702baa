/*
 * Backs an edit control with a QLineEdit and keeps the text in step both ways: typing goes through
 * SetText into the stored text, and a text set by the program is written to the widget by
 * ApplyProperties.
 */
#include "platform/forms/TEdit.h"

#include "platform/forms/detail/Widget.h"
#include "platform/framework/detail/QtConversions.h"

#include <QLineEdit>

namespace forms {

TEdit::TEdit(TComponent* owner) : TControl(owner)
{
    // No widget exists yet, so this only replaces the default clBtnFace.
    SetColor(clWindow);
}

void TEdit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    Changed();
}

void TEdit::CreateWidget(detail::Widget* parent)
{
    auto* edit = new QLineEdit(parent ? parent->widget.data() : nullptr);
    // Typing changes the text the program reads back.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) { SetText(text.toStdString()); });
    m_widget = std::make_unique<detail::Widget>(edit);
}

void TEdit::ApplyProperties()
{
    TControl::ApplyProperties();
    auto* edit = m_widget ? qobject_cast<QLineEdit*>(m_widget->widget.data()) : nullptr;
    if (!edit)
        return;
    const QString text = QString::fromStdString(Text());
    // After typing, the two already match; setText would clear the undo history.
    if (edit->text() != text)
        edit->setText(text);
    edit->setReadOnly(m_readOnly);
    edit->setCursorPosition(0);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, detail::ToQColor(Color()));
    palette.setColor(QPalette::Text, detail::ToQColor(Font().Color));
    edit->setPalette(palette);
}

} // namespace forms
