#include "platform/framework/detail/SheetWindow.h"

#include "platform/framework/PropertySheet.h"
#include "platform/framework/detail/DialogStyle.h"
#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Timers.h"

#include <QPalette>
#include <QTabBar>

namespace fw::detail {

namespace {

// Room around a page inside the sheet, as the tab control leaves it.
int Margin()
{
    return 2 * GetScale();
}

} // namespace

SheetWindow::SheetWindow(Window* parent, DWORD style, CPropertySheet* sheet, const std::vector<CString>& captions,
                         QSize pageSize)
    : Window(WindowClass::Sheet, parent, 0, style, 0), m_sheet(sheet)
{
    auto* widget = new QWidget(parent ? parent->ChildArea() : nullptr);
    if (!parent)
        widget->setFont(DialogFont());
    // The sheet covers whatever lies under it in its parent, as a window of its own would.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_BTNFACE)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    m_tabs = new QTabBar(widget);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    for (const CString& caption : captions)
        m_tabs->addTab(ToQString(caption));
    m_tabs->setCurrentIndex(-1);
    int tabHeight = m_tabs->sizeHint().height();
    m_area = new QWidget(widget);
    m_area->setGeometry(0, tabHeight, pageSize.width() + 2 * Margin(), pageSize.height() + 2 * Margin());
    QSize size(std::max(m_area->width(), 1), tabHeight + m_area->height());
    m_tabs->setGeometry(0, 0, size.width(), tabHeight);
    widget->resize(size);
    SetWidget(widget);
    widget->setVisible((style & WS_VISIBLE) != 0);
    Connect(m_tabs, &QTabBar::currentChanged, [this](int index) { OnTabChanged(index); });
}

void SheetWindow::ShowTab(int index)
{
    m_settingByCode = true;
    m_tabs->setCurrentIndex(index);
    m_shown = index;
    m_settingByCode = false;
}

int SheetWindow::TabCount() const
{
    return m_tabs->count();
}

void SheetWindow::UserSelect(int index)
{
    m_tabs->setCurrentIndex(index);
}

void SheetWindow::OnTabChanged(int index)
{
    if (m_settingByCode || index == m_shown)
        return;
    DispatchScope scope;
    Window* self = this;
    int previous = m_shown;
    if (!m_sheet->OnUserSelectTab(index) && IsLive(self))
        ShowTab(previous);
}

void SheetWindow::PlacePage(Window* page)
{
    QWidget* widget = page->Widget();
    if (!widget)
        return;
    if (widget->parentWidget() != m_area)
        widget->setParent(m_area);
    widget->move(Margin(), Margin());
}

} // namespace fw::detail
