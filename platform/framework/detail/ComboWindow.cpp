#include "platform/framework/detail/ComboWindow.h"

#include "platform/framework/detail/QtConversions.h"
#include "platform/framework/detail/Timers.h"

#include <QComboBox>
#include <QLineEdit>

namespace fw::detail {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;

// The closed field is one line of text high; the template's height is that of the dropped list.
QRect FieldRect(const DlgControl& control)
{
    QRect rect = DluRect(control.x, control.y, control.cx, control.cy);
    rect.setHeight(std::min(rect.height(), DluToPixelsY(12)));
    return rect;
}

} // namespace

ComboWindow::ComboWindow(Window* parent, const DlgControl& control)
    : Window(WindowClass::ComboBox, parent, control.id, ControlStyle(control), 0)
{
    auto* combo = new QComboBox(parent->ChildArea());
    combo->setEditable(HasEdit());
    combo->setInsertPolicy(QComboBox::NoInsert);
    InitControlWidget(combo, control);
    combo->setGeometry(FieldRect(control));
    combo->setMaxVisibleItems(std::max(1, (DluToPixelsY(control.cy) - combo->height()) / std::max(1, combo->height())));
    for (const CString& item : control.items)
        Add(item);
    combo->setCurrentIndex(-1);
    Connect(combo, &QComboBox::activated, [this](int) {
        DispatchScope scope;
        NotifyParent(CBN_SELCHANGE);
    });
    if (QLineEdit* edit = combo->lineEdit()) {
        Connect(edit, &QLineEdit::textEdited, [this] {
            DispatchScope scope;
            NotifyParent(CBN_EDITCHANGE);
        });
    }
}

QComboBox* ComboWindow::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

CString ComboWindow::Text() const
{
    QComboBox* combo = Combo();
    if (!combo)
        return CString();
    if (combo->isEditable())
        return FromQString(combo->currentText());
    return combo->currentIndex() < 0 ? CString() : FromQString(combo->currentText());
}

void ComboWindow::SetText(const CString& text)
{
    QComboBox* combo = Combo();
    if (combo && combo->isEditable())
        combo->setEditText(ToQString(text));
}

int ComboWindow::SortedPosition(const CString& text) const
{
    QString key = ToQString(text);
    int count = Count();
    for (int i = 0; i < count; ++i) {
        if (QString::compare(Combo()->itemText(i), key, Qt::CaseInsensitive) > 0)
            return i;
    }
    return count;
}

int ComboWindow::Add(const CString& text)
{
    return Insert(IsSorted() ? SortedPosition(text) : Count(), text);
}

int ComboWindow::Insert(int index, const CString& text)
{
    if (index < 0 || index > Count())
        index = Count();
    m_settingByCode = true;
    int keep = Combo()->currentIndex();
    Combo()->insertItem(index, ToQString(text));
    // Inserting into an empty drop-down must not select the new entry.
    if (keep < 0)
        Combo()->setCurrentIndex(-1);
    m_settingByCode = false;
    return index;
}

int ComboWindow::Delete(int index)
{
    if (index < 0 || index >= Count())
        return CB_ERR;
    // Deleting the selected entry leaves nothing selected; the list does not pick a neighbour.
    bool wasSelected = index == CurSel();
    Combo()->removeItem(index);
    if (wasSelected)
        Combo()->setCurrentIndex(-1);
    return Count();
}

void ComboWindow::Reset()
{
    Combo()->clear();
}

int ComboWindow::Count() const
{
    return Combo() ? Combo()->count() : 0;
}

int ComboWindow::CurSel() const
{
    return Combo() ? Combo()->currentIndex() : CB_ERR;
}

int ComboWindow::SetCurSel(int index)
{
    if (index < 0 || index >= Count()) {
        Combo()->setCurrentIndex(-1);
        return CB_ERR;
    }
    Combo()->setCurrentIndex(index);
    return index;
}

CString ComboWindow::Item(int index) const
{
    if (index < 0 || index >= Count())
        return CString();
    return FromQString(Combo()->itemText(index));
}

int ComboWindow::Find(int startAfter, const CString& text, bool exact) const
{
    int count = Count();
    if (count == 0)
        return CB_ERR;
    QString key = ToQString(text);
    int start = (startAfter < -1 || startAfter >= count) ? -1 : startAfter;
    for (int n = 1; n <= count; ++n) {
        int i = (start + n) % count;
        QString item = Combo()->itemText(i);
        bool match = exact ? QString::compare(item, key, Qt::CaseInsensitive) == 0
                           : item.startsWith(key, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return CB_ERR;
}

int ComboWindow::SetData(int index, DWORD_PTR data)
{
    if (index < 0 || index >= Count())
        return CB_ERR;
    Combo()->setItemData(index, QVariant::fromValue(static_cast<quintptr>(data)), kDataRole);
    return CB_OKAY;
}

DWORD_PTR ComboWindow::Data(int index) const
{
    if (index < 0 || index >= Count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(Combo()->itemData(index, kDataRole).value<quintptr>());
}

void ComboWindow::SetLimit(int maxChars)
{
    if (QLineEdit* edit = Combo()->lineEdit())
        edit->setMaxLength(maxChars <= 0 ? 32767 : maxChars);
}

void ComboWindow::Choose(int index)
{
    if (index < 0 || index >= Count())
        return;
    Combo()->setCurrentIndex(index);
    DispatchScope scope;
    NotifyParent(CBN_SELCHANGE);
}

void ComboWindow::Type(const CString& text)
{
    QLineEdit* edit = Combo()->lineEdit();
    if (!edit)
        return;
    edit->setText(ToQString(text));
    DispatchScope scope;
    NotifyParent(CBN_EDITCHANGE);
}

} // namespace fw::detail
