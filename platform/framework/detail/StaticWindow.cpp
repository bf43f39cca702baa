#include "platform/framework/detail/StaticWindow.h"

#include "platform/framework/Image.h"
#include "platform/framework/Resources.h"
#include "platform/framework/detail/QtConversions.h"

#include <QLabel>

namespace fw::detail {

namespace {

Qt::Alignment AlignmentOf(DWORD style)
{
    switch (style & 0x3) {
    case SS_CENTER:
        return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

WindowClass ClassOf(const DlgControl& control)
{
    return control.kind == ControlKind::Picture ? WindowClass::Picture : WindowClass::Static;
}

} // namespace

StaticWindow::StaticWindow(Window* parent, const DlgControl& control)
    : Window(ClassOf(control), parent, control.id, ControlStyle(control), 0), m_text(control.text)
{
    MakeControlWidget(control);
}

void StaticWindow::CreateWidget(const DlgControl& control)
{
    auto* label = new QLabel(Parent()->ChildArea());
    label->setTextFormat(Qt::PlainText);
    if (control.style & SS_SUNKEN) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        label->setAlignment(AlignmentOf(control.style));
        label->setWordWrap((control.style & SS_LEFTNOWORDWRAP) != SS_LEFTNOWORDWRAP);
    }
    InitControlWidget(label, control);
    if (IsPicture()) {
        if (const Image* image = FindBitmap(control.bitmapId))
            SetImage(ToQImage(*image));
    } else {
        label->setText(ToQString(m_text));
    }
}

QLabel* StaticWindow::Label() const
{
    return static_cast<QLabel*>(Widget());
}

void StaticWindow::SetText(const CString& text)
{
    m_text = text;
    // A label still to make shows the text it holds when it is made.
    if (!IsPicture() && MadeWidget())
        Label()->setText(ToQString(text));
}

void StaticWindow::SetImage(const QImage& image)
{
    if (!Label() || image.isNull())
        return;
    QImage scaled = image.scaled(image.size() * GetScale());
    Label()->setPixmap(QPixmap::fromImage(scaled));
    Label()->resize(scaled.size());
}

} // namespace fw::detail
