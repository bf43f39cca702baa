/*
 * Forwards each edit box call to the EditWindow behind m_hWnd, looked up afresh through EditOf.
 * While there is no such window, setters do nothing and queries give 0 or FALSE, so settings made
 * before creation are not remembered.
 */
#include "platform/framework/Edit.h"

#include "platform/framework/detail/EditWindow.h"

using fw::detail::EditWindow;

namespace {

// IsLive must come first, since dynamic_cast on a destroyed window would read freed memory. A live
// window of another kind also gives null.
EditWindow* EditOf(HWND hWnd)
{
    return fw::detail::Window::IsLive(hWnd) ? dynamic_cast<EditWindow*>(hWnd) : nullptr;
}

} // namespace

void CEdit::SetSel(int start, int end, BOOL)
{
    if (EditWindow* edit = EditOf(m_hWnd))
        edit->SetSelection(start, end);
}

void CEdit::GetSel(int& start, int& end) const
{
    // Zeroed first, so the caller gets defined values even without a window.
    start = end = 0;
    if (EditWindow* edit = EditOf(m_hWnd))
        edit->Selection(start, end);
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL)
{
    if (EditWindow* edit = EditOf(m_hWnd))
        edit->ReplaceSelection(CString(text));
}

void CEdit::SetLimitText(UINT maxChars)
{
    if (EditWindow* edit = EditOf(m_hWnd))
        edit->SetLimit(maxChars);
}

UINT CEdit::GetLimitText() const
{
    EditWindow* edit = EditOf(m_hWnd);
    return edit ? edit->Limit() : 0;
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    EditWindow* edit = EditOf(m_hWnd);
    if (!edit)
        return FALSE;
    edit->SetReadOnly(readOnly != FALSE);
    return TRUE;
}

int CEdit::GetFirstVisibleLine() const
{
    EditWindow* edit = EditOf(m_hWnd);
    return edit ? edit->FirstVisibleLine() : 0;
}

void CEdit::LineScroll(int lines, int)
{
    if (EditWindow* edit = EditOf(m_hWnd))
        edit->ScrollLines(lines);
}

int CEdit::GetLineCount() const
{
    EditWindow* edit = EditOf(m_hWnd);
    return edit ? edit->LineCount() : 0;
}
