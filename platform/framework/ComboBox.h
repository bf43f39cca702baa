// CComboBox: a drop-down list (CBS_DROPDOWNLIST) or a drop-down with an edit field (CBS_DROPDOWN). A
// sorted list (CBS_SORT) inserts AddString entries in case-insensitive order. Selecting by code sends no
// CBN_SELCHANGE; a user's choice does.
#pragma once

#include "platform/framework/Wnd.h"
#include "platform/win/ComboList.h"

class CComboBox : public CWnd, public CComboList {
public:
    CComboBox() = default;
    ~CComboBox() override = default;

    int AddString(LPCTSTR text) override;
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const override;
    int GetCurSel() const;
    int SetCurSel(int index) override;
    int GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    // Finds an entry that begins with text (case-insensitive), searching after startAfter (-1: from the
    // start) and wrapping; FindStringExact compares whole entries.
    int FindString(int startAfter, LPCTSTR text) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    // FindString and select the entry found; CB_ERR when none.
    int SelectString(int startAfter, LPCTSTR text);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // Limit of the edit field of a drop-down combo box.
    BOOL LimitText(int maxChars);
};
