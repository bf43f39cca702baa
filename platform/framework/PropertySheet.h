// CPropertySheet: a tab control with one page per tab, in the order the pages were added; the tab
// captions are the captions of the pages' templates. Create makes the sheet a child window (as the main
// dialog hosts it) and activates the first page.
#pragma once

#include "platform/framework/PropertyPage.h"

#include <vector>

class CPropertySheet : public CWnd {
public:
    CPropertySheet();
    explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    // Creates the sheet's window. style -1 means WS_CHILD | WS_VISIBLE when parent is given and a
    // visible pop-up otherwise; the sheet sizes itself to its largest page.
    BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);

    // Switches pages as the sheet does when a tab is selected: OnKillActive of the active page (which
    // may refuse), then the page's window is created if needed (OnInitDialog), then OnSetActive.
    // Selecting the active page again does nothing. Returns FALSE when the switch did not happen.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    int GetPageCount() const;
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;

    // The tab control's own work when the user selects a tab (see fw::automation::SelectTab).
    BOOL OnUserSelectTab(int index);

protected:
    void PostNcDestroy() override;

private:
    BOOL ActivatePage(int index);
    BOOL CreatePageWindow(CPropertyPage* page);

    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    UINT m_startPage = 0;
    CString m_caption;
};
