/*
 * Hosts property pages behind a tab bar and creates each page's window when it is first activated.
 * Create builds the sheet window from the pages' templates, then every switch, by program or by
 * user, goes through ActivatePage. A page's position in m_pages is also its tab index. Handlers
 * run in the middle of a switch and may destroy windows, so the code tests them again afterwards.
 * Pages are held by plain pointer and are not deleted here.
 */
#include "platform/framework/PropertySheet.h"

#include "platform/framework/DialogTemplate.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/detail/DialogWindow.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/SheetWindow.h"

#include <QTabBar>

#include <algorithm>

using fw::detail::SheetWindow;
using fw::detail::Window;

namespace {

SheetWindow* SheetOf(HWND hWnd)
{
    return Window::IsLive(hWnd) ? dynamic_cast<SheetWindow*>(hWnd) : nullptr;
}

// A sheet laid over a smaller dialog would be cut off; the dialog grows to hold it.
void GrowParentToFit(SheetWindow* sheet)
{
    // Only a top-level parent is resized; expandedTo takes the larger value on each axis, so it
    // never shrinks.
    Window* parent = sheet->Parent();
    QWidget* host = parent && parent->IsTopLevel() ? parent->Widget() : nullptr;
    QWidget* widget = sheet->Widget();
    if (!host || !widget)
        return;
    // QRect::right() is left + width - 1, hence the + 1: a sheet at x 10 and 300 wide needs a host
    // 310 wide.
    QRect needed = widget->geometry();
    host->resize(host->size().expandedTo(QSize(needed.right() + 1, needed.bottom() + 1)));
}

} // namespace

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd*, UINT selectPage) : m_startPage(selectPage), m_caption(caption)
{}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // A page added twice would get two tabs, while GetPageIndex finds just the first.
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_sheet = this;
    m_pages.push_back(page);
    // Before Create there is no tab bar; Create collects the captions of pages added by then.
    if (SheetWindow* sheet = SheetOf(m_hWnd))
        sheet->Tabs()->addTab(fw::detail::ToQString(page->GetCaption()));
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD)
{
    if (m_hWnd)
        return FALSE;
    fw::EnsureGuiApplication();
    HWND parentWindow = parent ? parent->GetSafeHwnd() : nullptr;
    if (style == static_cast<DWORD>(-1))
        style = parentWindow ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_CAPTION | WS_VISIBLE);
    if (!parentWindow)
        style &= ~WS_CHILD;
    std::vector<CString> captions;
    QSize pageSize(0, 0);
    for (CPropertyPage* page : m_pages) {
        captions.push_back(page->GetCaption());
        // The maximum is taken per axis: pages of 200x100 and 150x180 give 200x180. A page without
        // a template adds nothing.
        if (const fw::DialogTemplate* t = fw::FindDialogTemplate(page->GetTemplateId()))
            pageSize = pageSize.expandedTo(QSize(fw::DluToPixelsX(t->cx), fw::DluToPixelsY(t->cy)));
    }
    auto* window = new SheetWindow(parentWindow, style, this, captions, pageSize);
    window->SetOwnedByObject(true);
    window->Attach(this);
    if (QWidget* widget = window->Widget(); widget && !m_caption.IsEmpty())
        widget->setWindowTitle(fw::detail::ToQString(m_caption));
    GrowParentToFit(window);
    // A start page past the end falls back to the last one: 5 with three pages selects index 2.
    if (!m_pages.empty())
        ActivatePage(std::min<int>(static_cast<int>(m_startPage), GetPageCount() - 1));
    return Window::IsLive(window) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    return ActivatePage(index);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return ActivatePage(GetPageIndex(page));
}

BOOL CPropertySheet::OnUserSelectTab(int index)
{
    return ActivatePage(index);
}

BOOL CPropertySheet::ActivatePage(int index)
{
    SheetWindow* sheet = SheetOf(m_hWnd);
    if (!sheet || index < 0 || index >= GetPageCount())
        return FALSE;
    if (index == m_active)
        return TRUE;
    CPropertyPage* previous = GetActivePage();
    // Asked before anything changes, so a refusal leaves the old page shown and active.
    if (previous && previous->GetSafeHwnd() && !previous->OnKillActive())
        return FALSE;
    CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
    if (!page->GetSafeHwnd() && !CreatePageWindow(page))
        return FALSE;
    // The handlers run above may have destroyed the sheet, which would leave the local pointer
    // dangling.
    if (!SheetOf(m_hWnd))
        return FALSE;
    if (previous && previous->GetSafeHwnd())
        previous->ShowWindow(SW_HIDE);
    // Set before OnSetActive so that a handler which switches pages itself starts from the right
    // active page.
    m_active = index;
    sheet->ShowTab(index);
    page->OnSetActive();
    // Skipped when OnSetActive destroyed the page or moved on to another one; showing it then
    // would cover the new page.
    if (page->GetSafeHwnd() && m_active == index)
        page->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::CreatePageWindow(CPropertyPage* page)
{
    const fw::DialogTemplate* found = fw::FindDialogTemplate(page->GetTemplateId());
    if (!found)
        return FALSE;
    // A copy, so turning the page into a hidden child does not alter the registered template.
    fw::DialogTemplate pageTemplate = *found;
    pageTemplate.style = (pageTemplate.style & ~(WS_POPUP | WS_VISIBLE | WS_CAPTION)) | WS_CHILD;
    auto* window = new fw::detail::DialogWindow(pageTemplate, m_hWnd);
    window->SetOwnedByObject(true);
    window->Attach(page);
    SheetOf(m_hWnd)->PlacePage(window);
    // Sent after attaching and placing, so the page's handler runs with its window bound and in
    // position.
    page->SendMessage(WM_INITDIALOG, 0, 0);
    return page->GetSafeHwnd() ? TRUE : FALSE;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return m_active >= 0 && m_active < GetPageCount() ? m_pages[static_cast<std::size_t>(m_active)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const
{
    return m_active;
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

void CPropertySheet::PostNcDestroy()
{
    // Without this, a sheet created again could take its start page for already active and never
    // build its window.
    m_active = -1;
}
