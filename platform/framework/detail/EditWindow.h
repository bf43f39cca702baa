// Single-line (QLineEdit) and multi-line (QPlainTextEdit) edit boxes. Private to the framework.
#pragma once

#include "platform/framework/detail/Window.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace fw::detail {

class EditWindow : public Window {
public:
    EditWindow(Window* parent, const DlgControl& control);

    CString Text() const override;
    void SetText(const CString& text) override;
    // The user's typing: replaces the text and sends EN_CHANGE.
    void Type(const CString& text);

    bool IsMultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool IsReadOnly() const { return (Style() & ES_READONLY) != 0; }
    void SetReadOnly(bool readOnly);
    void SetLimit(UINT maxChars);
    UINT Limit() const { return m_limit; }
    void SetSelection(int start, int end);
    void Selection(int& start, int& end) const;
    void ReplaceSelection(const CString& text);
    int FirstVisibleLine() const;
    void ScrollLines(int lines);
    int LineCount() const;

protected:
    void CreateWidget(const DlgControl& control) override;

private:
    QLineEdit* Line() const;
    QPlainTextEdit* Plain() const;
    QString Shown(const CString& text) const;
    void ShowText(const QString& shown);
    void OnUserEdit();

    QString m_waitingText; // the text of a box still to make
    UINT m_limit = 0;
    bool m_settingByCode = false;
};

} // namespace fw::detail
