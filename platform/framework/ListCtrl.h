// CListCtrl in report view: columns with header texts, rows of cell texts.
#pragma once

#include "platform/framework/Wnd.h"

class CListCtrl : public CWnd {
public:
    CListCtrl() = default;
    ~CListCtrl() override = default;

    // A width of -1 sizes the column to its header text. Returns the column's index.
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnCount() const;
    // LVSCW_AUTOSIZE fits the cells, LVSCW_AUTOSIZE_USEHEADER the cells and the header text (the last
    // column then also fills the rest of the control).
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // Inserts a row at item (clamped to the row count) with text in column 0; returns its index.
    int InsertItem(int item, LPCTSTR text);
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;

    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;

    // Selection: the first selected row after start (-1: from the top) for LVNI_SELECTED.
    int GetNextItem(int start, UINT flags) const;
    int GetSelectedCount() const;
    BOOL SetItemState(int item, UINT state, UINT mask);
};
