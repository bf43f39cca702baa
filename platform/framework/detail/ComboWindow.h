// Combo boxes: drop-down list or drop-down with an edit field, optionally sorted. Private to the framework.
#pragma once

#include "platform/framework/detail/Window.h"

class QComboBox;

namespace fw::detail {

class ComboWindow : public Window {
public:
    ComboWindow(Window* parent, const DlgControl& control);

    // The edit field's text, or the selected entry of a drop-down list.
    CString Text() const override;
    void SetText(const CString& text) override;

    bool IsSorted() const { return (Style() & CBS_SORT) != 0; }
    bool HasEdit() const { return (Style() & 0x3) != CBS_DROPDOWNLIST; }
    int Add(const CString& text);
    int Insert(int index, const CString& text);
    int Delete(int index);
    void Reset();
    int Count() const;
    int CurSel() const;
    int SetCurSel(int index);
    CString Item(int index) const;
    int Find(int startAfter, const CString& text, bool exact) const;
    int SetData(int index, DWORD_PTR data);
    DWORD_PTR Data(int index) const;
    void SetLimit(int maxChars);

    // The user's choice from the list: selects and sends CBN_SELCHANGE.
    void Choose(int index);
    // The user's typing into the edit field: sends CBN_EDITCHANGE.
    void Type(const CString& text);

private:
    QComboBox* Combo() const;
    int SortedPosition(const CString& text) const;

    bool m_settingByCode = false;
};

} // namespace fw::detail
