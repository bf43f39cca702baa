/*
 * Forwards combo box calls to the ComboWindow behind m_hWnd, which holds the entries, selection
 * and item data; the CComboBox itself keeps none of them. Each call looks the window up again, so
 * a call made before creation or after destruction returns CB_ERR or does nothing.
 */
#include "platform/framework/ComboBox.h"

#include "platform/framework/detail/ComboWindow.h"

using fw::detail::ComboWindow;

namespace {

// Liveness is tested before the cast because dynamic_cast reads the object, which a stale handle
// no longer has.
ComboWindow* Combo(HWND hWnd)
{
    return fw::detail::Window::IsLive(hWnd) ? dynamic_cast<ComboWindow*>(hWnd) : nullptr;
}

} // namespace

int CComboBox::AddString(LPCTSTR text)
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->Add(CString(text)) : CB_ERR;
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->Insert(index, CString(text)) : CB_ERR;
}

int CComboBox::DeleteString(UINT index)
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->Delete(static_cast<int>(index)) : CB_ERR;
}

void CComboBox::ResetContent()
{
    if (ComboWindow* combo = Combo(m_hWnd))
        combo->Reset();
}

int CComboBox::GetCount() const
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->Count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->CurSel() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->SetCurSel(index) : CB_ERR;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    ComboWindow* combo = Combo(m_hWnd);
    // With 3 entries, index 3 or -1 empties text and returns CB_ERR. An empty entry returns 0, so
    // callers must compare with CB_ERR and not with zero.
    if (!combo || index < 0 || index >= combo->Count()) {
        text.Empty();
        return CB_ERR;
    }
    text = combo->Item(index);
    return text.GetLength();
}

int CComboBox::GetLBTextLen(int index) const
{
    ComboWindow* combo = Combo(m_hWnd);
    if (!combo || index < 0 || index >= combo->Count())
        return CB_ERR;
    return combo->Item(index).GetLength();
}

int CComboBox::FindString(int startAfter, LPCTSTR text) const
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->Find(startAfter, CString(text), false) : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->Find(startAfter, CString(text), true) : CB_ERR;
}

int CComboBox::SelectString(int startAfter, LPCTSTR text)
{
    // When nothing matches, SetCurSel is not called, so the current selection stays as it was.
    int index = FindString(startAfter, text);
    return index == CB_ERR ? CB_ERR : SetCurSel(index);
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    ComboWindow* combo = Combo(m_hWnd);
    return combo ? combo->SetData(index, data) : CB_ERR;
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    ComboWindow* combo = Combo(m_hWnd);
    // CB_ERR is -1, so the error value has all bits set and looks the same as an item whose data
    // is that value.
    return combo ? combo->Data(index) : static_cast<DWORD_PTR>(CB_ERR);
}

BOOL CComboBox::LimitText(int maxChars)
{
    ComboWindow* combo = Combo(m_hWnd);
    // A CBS_DROPDOWNLIST box has no edit field to limit, hence FALSE.
    if (!combo || !combo->HasEdit())
        return FALSE;
    combo->SetLimit(maxChars);
    return TRUE;
}
