// CProgressCtrl: a progress bar. SetRange and SetPos go through the control's messages (PBM_SETRANGE,
// PBM_SETPOS), so a subclass sees them in its message map and the bar repaints after each.
#pragma once

#include "platform/framework/Wnd.h"

class CProgressCtrl : public CWnd {
public:
    CProgressCtrl() = default;
    ~CProgressCtrl() override = default;

    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Returns the previous position.
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
};
