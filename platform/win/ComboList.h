// What the adapter listing needs of a drop-down list: the dialog framework's combo box implements it,
// a test implements it with a vector.
#pragma once

#include "platform/win/WinTypes.h"

class CComboList {
public:
    virtual ~CComboList() = default;
    // Adds an entry (in sorted order when the list is sorted) and returns its index.
    virtual int AddString(LPCTSTR text) = 0;
    // Selects an entry by code (no change notification); returns the index, or -1 (CB_ERR).
    virtual int SetCurSel(int index) = 0;
    virtual int GetCount() const = 0;
};
