// CButton: push button, automatic check box, automatic radio button (a group runs from a button with
// WS_GROUP to the next control with WS_GROUP) and group box. A user's click of an automatic radio button
// checks it and unchecks the rest of its group; SetCheck by code changes only the one button.
#pragma once

#include "platform/framework/Wnd.h"

class CButton : public CWnd {
public:
    CButton() = default;
    ~CButton() override = default;

    int GetCheck() const;
    void SetCheck(int check);
    UINT GetButtonStyle() const;
};
