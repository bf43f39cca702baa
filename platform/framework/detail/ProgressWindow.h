// The progress bar: range and position kept here, shown by a QProgressBar. Private to the framework.
#pragma once

#include "platform/framework/detail/Window.h"

class QProgressBar;

namespace fw::detail {

class ProgressWindow : public Window {
public:
    ProgressWindow(Window* parent, const DlgControl& control);

    // PBM_SETRANGE, PBM_SETRANGE32, PBM_SETPOS, PBM_DELTAPOS, PBM_SETSTEP, PBM_STEPIT, PBM_GETRANGE,
    // PBM_GETPOS.
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Pos() const { return m_pos; }

private:
    QProgressBar* Bar() const;
    int SetRange(int lower, int upper);
    int SetPos(int pos);

    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
};

} // namespace fw::detail
