#include "platform/framework/detail/EditWindow.h"

#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Timers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace fw::detail {

namespace {

// A multi-line box keeps "\r\n" between lines in its text, as the system reads and writes it.
QString ToDisplayLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString ToWindowsLines(QString text)
{
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

constexpr int kTabStopDlu = 32;
// What a single-line box holds at most unless a limit is set.
constexpr qsizetype kLineMaxLength = 32767;

QWidget* MakeWidget(QWidget* parent, const DlgControl& control)
{
    bool readOnly = (control.style & ES_READONLY) != 0;
    if (control.style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(readOnly);
        // A multi-line edit box has a tab stop every 32 dialog units.
        edit->setTabStopDistance(DluToPixelsX(kTabStopDlu));
        edit->setLineWrapMode((control.style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                              : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((control.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((control.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
        if ((control.style & WS_BORDER) == 0)
            edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(readOnly);
    edit->setFrame((control.style & WS_BORDER) != 0);
    return edit;
}

} // namespace

EditWindow::EditWindow(Window* parent, const DlgControl& control)
    : Window(WindowClass::Edit, parent, control.id, ControlStyle(control), 0)
{
    // A multi-line box is made at once: its text is the widget's own, line by line.
    m_waitingText = Shown(control.text);
    if (IsMultiLine())
        CreateWidget(control);
    else
        MakeControlWidget(control);
}

void EditWindow::CreateWidget(const DlgControl& control)
{
    QWidget* widget = MakeWidget(Parent()->ChildArea(), control);
    InitControlWidget(widget, control);
    if (auto* line = Line())
        Connect(line, &QLineEdit::textEdited, [this] {
            if (!m_settingByCode)
                OnUserEdit();
        });
    if (auto* plain = Plain())
        Connect(plain, &QPlainTextEdit::textChanged, [this] {
            if (!m_settingByCode)
                OnUserEdit();
        });
    ShowText(std::exchange(m_waitingText, QString()));
}

QLineEdit* EditWindow::Line() const
{
    return IsMultiLine() ? nullptr : static_cast<QLineEdit*>(Widget());
}

QPlainTextEdit* EditWindow::Plain() const
{
    return IsMultiLine() ? static_cast<QPlainTextEdit*>(Widget()) : nullptr;
}

QString EditWindow::Shown(const CString& text) const
{
    QString shown = ToQString(text);
    if (Style() & ES_UPPERCASE)
        shown = shown.toUpper();
    else if (Style() & ES_LOWERCASE)
        shown = shown.toLower();
    return shown;
}

CString EditWindow::Text() const
{
    if (WidgetWaits())
        return FromQString(m_waitingText);
    if (auto* line = Line())
        return FromQString(line->text());
    if (auto* plain = Plain())
        return FromQString(ToWindowsLines(plain->toPlainText()));
    return CString();
}

void EditWindow::SetText(const CString& text)
{
    QString shown = Shown(text);
    // A box still to make keeps its text, as long as all of it fits in the box.
    if (WidgetWaits() && shown.size() <= kLineMaxLength) {
        m_waitingText = std::move(shown);
        return;
    }
    ShowText(shown);
}

void EditWindow::ShowText(const QString& shown)
{
    m_settingByCode = true;
    if (auto* line = Line()) {
        // Pages set the same text again on every refresh; the box then only goes back to its start.
        if (line->hasSelectedText() || line->text() != shown)
            line->setText(shown);
        // A text set by code shows from its start, with the caret before the first character.
        line->setCursorPosition(0);
    }
    if (auto* plain = Plain())
        plain->setPlainText(ToDisplayLines(shown));
    m_settingByCode = false;
}

void EditWindow::Type(const CString& text)
{
    QString typed = Shown(text);
    if (m_limit > 0 && typed.size() > static_cast<qsizetype>(m_limit))
        typed.truncate(static_cast<qsizetype>(m_limit));
    {
        DispatchScope scope;
        m_settingByCode = true;
        if (auto* line = Line())
            line->setText(typed);
        if (auto* plain = Plain())
            plain->setPlainText(ToDisplayLines(typed));
        m_settingByCode = false;
    }
    OnUserEdit();
}

void EditWindow::OnUserEdit()
{
    if (auto* line = Line(); line && (Style() & (ES_UPPERCASE | ES_LOWERCASE))) {
        m_settingByCode = true;
        int cursor = line->cursorPosition();
        line->setText(Shown(FromQString(line->text())));
        line->setCursorPosition(cursor);
        m_settingByCode = false;
    }
    DispatchScope scope;
    NotifyParent(EN_CHANGE);
}

void EditWindow::SetReadOnly(bool readOnly)
{
    SetStyle(readOnly ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY));
    if (auto* line = Line())
        line->setReadOnly(readOnly);
    if (auto* plain = Plain())
        plain->setReadOnly(readOnly);
}

void EditWindow::SetLimit(UINT maxChars)
{
    m_limit = maxChars;
    if (auto* line = Line())
        line->setMaxLength(maxChars == 0 ? static_cast<int>(kLineMaxLength)
                                         : static_cast<int>(std::min<UINT>(maxChars, kLineMaxLength)));
}

void EditWindow::SetSelection(int start, int end)
{
    int length = Text().GetLength();
    if (start < 0) {
        start = length;
        end = length;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    if (auto* line = Line())
        line->setSelection(start, end - start);
    if (auto* plain = Plain()) {
        // Positions count "\r\n" as two characters; the widget holds one.
        QString text = ToQString(Text());
        auto toDoc = [&text](int pos) { return pos - static_cast<int>(text.left(pos).count(QStringLiteral("\r\n"))); };
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(toDoc(start));
        cursor.setPosition(toDoc(end), QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
    }
}

void EditWindow::Selection(int& start, int& end) const
{
    start = end = 0;
    if (auto* line = Line()) {
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = start + static_cast<int>(line->selectedText().size());
    }
    if (auto* plain = Plain()) {
        QTextCursor cursor = plain->textCursor();
        QString text = plain->toPlainText();
        auto toWin = [&text](int pos) { return pos + static_cast<int>(text.left(pos).count(QLatin1Char('\n'))); };
        start = toWin(cursor.selectionStart());
        end = toWin(cursor.selectionEnd());
    }
}

void EditWindow::ReplaceSelection(const CString& text)
{
    m_settingByCode = true;
    if (auto* line = Line())
        line->insert(Shown(text));
    if (auto* plain = Plain())
        plain->insertPlainText(ToDisplayLines(Shown(text)));
    m_settingByCode = false;
}

int EditWindow::FirstVisibleLine() const
{
    auto* plain = Plain();
    return plain ? plain->verticalScrollBar()->value() : 0;
}

void EditWindow::ScrollLines(int lines)
{
    if (auto* plain = Plain()) {
        QScrollBar* bar = plain->verticalScrollBar();
        bar->setValue(bar->value() + lines);
    }
}

int EditWindow::LineCount() const
{
    auto* plain = Plain();
    return plain ? std::max(1, plain->document()->blockCount()) : 1;
}

} // namespace fw::detail
