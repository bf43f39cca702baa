// The list view in report view: a table with a header row. Private to the framework.
#pragma once

#include "platform/framework/detail/Window.h"

class QTableWidget;

namespace fw::detail {

class ListWindow : public Window {
public:
    ListWindow(Window* parent, const DlgControl& control);

    int InsertColumn(int column, const CString& heading, int format, int width);
    bool DeleteColumn(int column);
    int ColumnCount() const;
    CString ColumnHeading(int column) const;
    bool SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;

    int InsertItem(int item, const CString& text);
    bool SetItemText(int item, int subItem, const CString& text);
    CString ItemText(int item, int subItem) const;
    bool DeleteItem(int item);
    void DeleteAll();
    int ItemCount() const;

    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD ExtendedStyle() const { return m_extendedStyle; }

    int NextSelected(int start) const;
    int SelectedCount() const;
    bool Select(int item, bool selected);

    // The user's actions: select a row (LVN_ITEMCHANGED, NM_CLICK) and double-click one (NM_DBLCLK).
    void UserSelect(int item);
    void UserDoubleClick(int item);

protected:
    void CreateWidget(const DlgControl& control) override;

private:
    QTableWidget* Table() const;
    void ApplyExtendedStyle();
    int TextWidth(const QString& text) const;
    int CellsWidth(int column) const;
    void NotifyItem(UINT code, int item);

    DWORD m_extendedStyle = 0;
    bool m_extendedStyleSet = false;
    std::vector<int> m_formats;
};

} // namespace fw::detail
