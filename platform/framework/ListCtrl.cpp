/*
 * Forwards each list call to the ListWindow behind m_hWnd, where the columns, items and selection
 * are kept. Every method looks the window up again through List, so the wrapper holds no list
 * state that could go stale. Without such a window, insertions give -1, counts and widths 0, texts
 * an empty string and changes FALSE.
 */
#include "platform/framework/ListCtrl.h"

#include "platform/framework/detail/ListWindow.h"

using fw::detail::ListWindow;

namespace {

// Liveness is tested before the cast, which needs an existing object; a window of another kind
// gives null as well.
ListWindow* List(HWND hWnd)
{
    return fw::detail::Window::IsLive(hWnd) ? dynamic_cast<ListWindow*>(hWnd) : nullptr;
}

} // namespace

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int)
{
    ListWindow* list = List(m_hWnd);
    return list ? list->InsertColumn(column, CString(heading), format, width) : -1;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    ListWindow* list = List(m_hWnd);
    return list && list->DeleteColumn(column) ? TRUE : FALSE;
}

int CListCtrl::GetColumnCount() const
{
    ListWindow* list = List(m_hWnd);
    return list ? list->ColumnCount() : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    ListWindow* list = List(m_hWnd);
    return list && list->SetColumnWidth(column, width) ? TRUE : FALSE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    ListWindow* list = List(m_hWnd);
    return list ? list->ColumnWidth(column) : 0;
}

int CListCtrl::InsertItem(int item, LPCTSTR text)
{
    ListWindow* list = List(m_hWnd);
    return list ? list->InsertItem(item, CString(text)) : -1;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text)
{
    ListWindow* list = List(m_hWnd);
    return list && list->SetItemText(item, subItem, CString(text)) ? TRUE : FALSE;
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    ListWindow* list = List(m_hWnd);
    return list ? list->ItemText(item, subItem) : CString();
}

BOOL CListCtrl::DeleteItem(int item)
{
    ListWindow* list = List(m_hWnd);
    return list && list->DeleteItem(item) ? TRUE : FALSE;
}

BOOL CListCtrl::DeleteAllItems()
{
    ListWindow* list = List(m_hWnd);
    if (!list)
        return FALSE;
    list->DeleteAll();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    ListWindow* list = List(m_hWnd);
    return list ? list->ItemCount() : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    ListWindow* list = List(m_hWnd);
    // The 0 returned without a window looks the same as a style value of 0, so it cannot be used
    // to detect a missing list.
    return list ? list->SetExtendedStyle(exStyle) : 0;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    ListWindow* list = List(m_hWnd);
    return list ? list->ExtendedStyle() : 0;
}

// Start with -1 and pass each result back in to walk the list. Flags other than LVNI_SELECTED are
// ignored.
int CListCtrl::GetNextItem(int start, UINT flags) const
{
    ListWindow* list = List(m_hWnd);
    if (!list)
        return -1;
    if (flags & LVNI_SELECTED)
        return list->NextSelected(start);
    // With three items, -1 gives 0, 1 gives 2, and 2 gives -1 to end the walk.
    return start + 1 < list->ItemCount() ? start + 1 : -1;
}

int CListCtrl::GetSelectedCount() const
{
    ListWindow* list = List(m_hWnd);
    return list ? list->SelectedCount() : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    ListWindow* list = List(m_hWnd);
    // Selection is the one state handled here; a mask without LVIS_SELECTED changes nothing and
    // reports FALSE.
    if (!list || (mask & LVIS_SELECTED) == 0)
        return FALSE;
    // The mask says that the selection is to change and the state says how: state 0 with mask
    // LVIS_SELECTED deselects the item.
    return list->Select(item, (state & LVIS_SELECTED) != 0) ? TRUE : FALSE;
}
