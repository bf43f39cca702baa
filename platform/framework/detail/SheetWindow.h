// The property sheet's window: a tab bar over a page area. Private to the framework.
#pragma once

#include "platform/framework/detail/Window.h"

class CPropertySheet;
class QTabBar;

namespace fw::detail {

class SheetWindow : public Window {
public:
    SheetWindow(Window* parent, DWORD style, CPropertySheet* sheet, const std::vector<CString>& captions,
                QSize pageSize);

    // Selects a tab by code (no user notification).
    void ShowTab(int index);
    int TabCount() const;
    // The user selects a tab: the sheet switches pages, or the tab goes back when it refuses.
    void UserSelect(int index);
    // Puts a page's window into the page area.
    void PlacePage(Window* page);
    QTabBar* Tabs() const { return m_tabs; }
    QWidget* ChildArea() const override { return m_area; }

private:
    void OnTabChanged(int index);

    CPropertySheet* m_sheet;
    QTabBar* m_tabs = nullptr;
    QWidget* m_area = nullptr;
    int m_shown = -1;
    bool m_settingByCode = false;
};

} // namespace fw::detail
