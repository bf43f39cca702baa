/*
 * Builds a dialog's window from its template: a plain QWidget sized from dialog units, then its
 * controls. A template with WS_CHILD is placed inside the given parent; otherwise the dialog
 * becomes a top-level window with a caption and dialog font of its own. It starts hidden in both
 * cases. Closing from the caption is turned into an IDOK or IDCANCEL command, so it takes the same
 * path as the buttons.
 */
#include "platform/framework/detail/DialogWindow.h"

#include "platform/framework/detail/DialogStyle.h"
#include "platform/framework/detail/QtConversions.h"

#include <QWidget>

namespace fw::detail {

namespace {

DWORD WindowStyleOf(const DialogTemplate& dialogTemplate, Window* parent)
{
    // The visible bit is dropped to match the widget, which is created hidden.
    DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    if (parent && (style & WS_CHILD) == 0 && (style & WS_POPUP) == 0)
        style |= WS_CHILD;
    return style;
}

Window* ParentFor(const DialogTemplate& dialogTemplate, Window* parent)
{
    return (dialogTemplate.style & WS_CHILD) ? parent : nullptr;
}

Qt::WindowFlags TopLevelFlags(const DialogTemplate& dialogTemplate)
{
    // CustomizeWindowHint turns off Qt's default caption buttons, so the close button appears only
    // when it is added below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    bool closable = (dialogTemplate.style & WS_SYSMENU) || (dialogTemplate.exStyle & WS_EX_CAPTIONOKBTN);
    if (closable)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

} // namespace

DialogWindow::DialogWindow(const DialogTemplate& dialogTemplate, Window* parent)
    : Window(WindowClass::Dialog, ParentFor(dialogTemplate, parent), 0, WindowStyleOf(dialogTemplate, parent),
             dialogTemplate.exStyle),
      m_templateId(dialogTemplate.id),
      m_caption(dialogTemplate.caption),
      m_clientSize(DluToPixelsX(dialogTemplate.cx), DluToPixelsY(dialogTemplate.cy))
{
    QWidget* parentWidget = Parent() ? Parent()->ChildArea() : nullptr;
    auto* widget = new QWidget(parentWidget);
    // A child dialog needs none of this: it has no caption bar, and Qt passes the parent widget's
    // font down to it.
    if (!Parent()) {
        widget->setWindowFlags(TopLevelFlags(dialogTemplate));
        widget->setWindowTitle(ToQString(m_caption));
        widget->setFont(DialogFont());
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
    widget->setPalette(palette);
    // Qt does not paint a child widget's background from its palette unless asked to.
    widget->setAutoFillBackground(true);
    widget->resize(m_clientSize);
    widget->hide();
    // Must come before CreateControls, since the controls put their widgets into this window's
    // child area.
    SetWidget(widget);
    CreateControls(dialogTemplate);
}

void DialogWindow::CreateControls(const DialogTemplate& dialogTemplate)
{
    for (const DlgControl& control : dialogTemplate.controls) {
        Window* window = CreateControl(this, control);
        // MadeWidget may return null for a control whose widget does not exist yet; there is
        // nothing to lower then.
        QWidget* widget = window ? window->MadeWidget() : nullptr;
        if (!widget)
            continue;
        // The first control of a template lies on top: each new one goes under those before it, so a label
        // that a larger control overlaps stays covered.
        widget->lower();
    }
}

void DialogWindow::SetText(const CString& text)
{
    m_caption = text;
    Window::SetText(text);
}

LRESULT DialogWindow::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing destroys nothing here; what happens next is up to the handler of the command. When
    // both styles are set, IDOK wins.
    if (message != WM_CLOSE)
        return Window::ClassProc(message, wParam, lParam);
    // The Pocket PC caption "ok" button confirms; a close box cancels; without either there is no way
    // to close the window from its caption.
    if (ExStyle() & WS_EX_CAPTIONOKBTN)
        Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    else if (Style() & WS_SYSMENU)
        Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
}

} // namespace fw::detail
