#include "platform/framework/detail/ListWindow.h"

#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Timers.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace fw::detail {

namespace {

// Space around a cell's text, as the list view leaves it.
int TextPadding()
{
    return 12 * GetScale();
}

// A heading's size as the header measures it from its contents (protected in Qt, so reached through a
// class that opens it).
struct HeaderAccess : QHeaderView {
    using QHeaderView::sectionSizeFromContents;
};

QSize MeasuredHeading(const QHeaderView* header, int column)
{
    return (header->*&HeaderAccess::sectionSizeFromContents)(column);
}

Qt::Alignment AlignmentOf(int format)
{
    switch (format & 0x3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

ListWindow::ListWindow(Window* parent, const DlgControl& control)
    : Window(WindowClass::ListView, parent, control.id, ControlStyle(control), 0)
{
    MakeControlWidget(control);
}

void ListWindow::CreateWidget(const DlgControl& control)
{
    auto* table = new QTableWidget(Parent()->ChildArea());
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode((control.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                            : QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 2 * GetScale());
    if ((control.style & WS_BORDER) == 0)
        table->setFrameShape(QFrame::NoFrame);
    InitControlWidget(table, control);
    ApplyExtendedStyle();
    Connect(table, &QTableWidget::cellDoubleClicked, [this](int row, int) {
        DispatchScope scope;
        NotifyItem(NM_DBLCLK, row);
    });
    Connect(table, &QTableWidget::cellClicked, [this](int row, int) {
        DispatchScope scope;
        NotifyItem(NM_CLICK, row);
    });
}

QTableWidget* ListWindow::Table() const
{
    return static_cast<QTableWidget*>(Widget());
}

int ListWindow::TextWidth(const QString& text) const
{
    return QFontMetrics(Table()->font()).horizontalAdvance(text) + TextPadding();
}

int ListWindow::InsertColumn(int column, const CString& heading, int format, int width)
{
    QTableWidget* table = Table();
    column = std::clamp(column, 0, table->columnCount());
    table->insertColumn(column);
    auto* header = new QTableWidgetItem(ToQString(heading));
    header->setTextAlignment(AlignmentOf(format));
    table->setHorizontalHeaderItem(column, header);
    // The header measures every heading again whenever a column comes or a heading changes, so a list
    // that gains its columns one by one would measure n² headings. Each heading keeps its measured size:
    // the same size the header would measure, as the headings carry no icon or font of their own and the
    // dialog font and style are fixed before the first window.
    header->setSizeHint(MeasuredHeading(table->horizontalHeader(), column));
    m_formats.insert(m_formats.begin() + column, format);
    table->setColumnWidth(column, width >= 0 ? width : TextWidth(ToQString(heading)));
    return column;
}

bool ListWindow::DeleteColumn(int column)
{
    if (column < 0 || column >= ColumnCount())
        return false;
    Table()->removeColumn(column);
    m_formats.erase(m_formats.begin() + column);
    return true;
}

int ListWindow::ColumnCount() const
{
    return MadeWidget() ? Table()->columnCount() : 0;
}

CString ListWindow::ColumnHeading(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return CString();
    QTableWidgetItem* header = Table()->horizontalHeaderItem(column);
    return header ? FromQString(header->text()) : CString();
}

int ListWindow::CellsWidth(int column) const
{
    int widest = 0;
    for (int row = 0; row < ItemCount(); ++row) {
        QTableWidgetItem* cell = Table()->item(row, column);
        if (cell)
            widest = std::max(widest, TextWidth(cell->text()));
    }
    return widest;
}

bool ListWindow::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount())
        return false;
    if (width == LVSCW_AUTOSIZE) {
        width = std::max(CellsWidth(column), TextPadding());
    } else if (width == LVSCW_AUTOSIZE_USEHEADER) {
        width = std::max(CellsWidth(column), TextWidth(ToQString(ColumnHeading(column))));
        // The last column also takes the room left over to the right of the others.
        if (column == ColumnCount() - 1) {
            int others = 0;
            for (int c = 0; c < column; ++c)
                others += Table()->columnWidth(c);
            width = std::max(width, Table()->viewport()->width() - others);
        }
    }
    Table()->setColumnWidth(column, std::max(0, width));
    return true;
}

int ListWindow::ColumnWidth(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return 0;
    return Table()->columnWidth(column);
}

int ListWindow::InsertItem(int item, const CString& text)
{
    if (ColumnCount() == 0)
        return -1;
    QTableWidget* table = Table();
    item = std::clamp(item, 0, table->rowCount());
    table->insertRow(item);
    for (int c = 0; c < ColumnCount(); ++c) {
        auto* cell = new QTableWidgetItem(c == 0 ? ToQString(text) : QString());
        cell->setTextAlignment(AlignmentOf(m_formats[static_cast<std::size_t>(c)]));
        table->setItem(item, c, cell);
    }
    return item;
}

bool ListWindow::SetItemText(int item, int subItem, const CString& text)
{
    if (item < 0 || item >= ItemCount() || subItem < 0 || subItem >= ColumnCount())
        return false;
    Table()->item(item, subItem)->setText(ToQString(text));
    return true;
}

CString ListWindow::ItemText(int item, int subItem) const
{
    if (item < 0 || item >= ItemCount() || subItem < 0 || subItem >= ColumnCount())
        return CString();
    return FromQString(Table()->item(item, subItem)->text());
}

bool ListWindow::DeleteItem(int item)
{
    if (item < 0 || item >= ItemCount())
        return false;
    Table()->removeRow(item);
    return true;
}

void ListWindow::DeleteAll()
{
    if (ItemCount() > 0)
        Table()->setRowCount(0);
}

int ListWindow::ItemCount() const
{
    return MadeWidget() ? Table()->rowCount() : 0;
}

DWORD ListWindow::SetExtendedStyle(DWORD exStyle)
{
    DWORD previous = m_extendedStyle;
    m_extendedStyle = exStyle;
    m_extendedStyleSet = true;
    ApplyExtendedStyle();
    return previous;
}

void ListWindow::ApplyExtendedStyle()
{
    auto* table = static_cast<QTableWidget*>(MadeWidget());
    if (!table || !m_extendedStyleSet)
        return;
    table->setShowGrid((m_extendedStyle & LVS_EX_GRIDLINES) != 0);
    table->setSelectionBehavior((m_extendedStyle & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                                         : QAbstractItemView::SelectItems);
    table->horizontalHeader()->setSectionsMovable((m_extendedStyle & LVS_EX_HEADERDRAGDROP) != 0);
}

int ListWindow::NextSelected(int start) const
{
    for (int row = start + 1; row < ItemCount(); ++row) {
        QTableWidgetItem* cell = Table()->item(row, 0);
        if (cell && cell->isSelected())
            return row;
    }
    return -1;
}

int ListWindow::SelectedCount() const
{
    int count = 0;
    for (int row = NextSelected(-1); row >= 0; row = NextSelected(row))
        ++count;
    return count;
}

bool ListWindow::Select(int item, bool selected)
{
    if (item < 0 || item >= ItemCount())
        return false;
    if (selected && Table()->selectionMode() == QAbstractItemView::SingleSelection)
        Table()->clearSelection();
    for (int c = 0; c < ColumnCount(); ++c)
        Table()->item(item, c)->setSelected(selected);
    return true;
}

void ListWindow::UserSelect(int item)
{
    Table()->clearSelection();
    Select(item, true);
    DispatchScope scope;
    NotifyItem(LVN_ITEMCHANGED, item);
    NotifyItem(NM_CLICK, item);
}

void ListWindow::UserDoubleClick(int item)
{
    UserSelect(item);
    DispatchScope scope;
    NotifyItem(NM_DBLCLK, item);
}

void ListWindow::NotifyItem(UINT code, int item)
{
    NMITEMACTIVATE data;
    data.hdr.code = code;
    data.iItem = item;
    NotifyParent(data.hdr);
}

} // namespace fw::detail
