/*
 * Changes a progress bar through control messages, but reads its range and position straight from
 * the window object. Without a live progress bar the reads yield 0.
 */
#include "platform/framework/ProgressCtrl.h"

#include "platform/framework/detail/ProgressWindow.h"

using fw::detail::ProgressWindow;

namespace {

// Liveness is tested before the cast, since dynamic_cast on a destroyed window would read freed
// memory. A live window of another kind gives null.
ProgressWindow* BarOf(HWND hWnd)
{
    return fw::detail::Window::IsLive(hWnd) ? dynamic_cast<ProgressWindow*>(hWnd) : nullptr;
}

} // namespace

void CProgressCtrl::SetRange(short lower, short upper)
{
    // Each bound keeps its low 16 bits: a lower bound of -1 travels as 0xFFFF in the low half.
    SendMessage(PBM_SETRANGE, 0,
                MAKELPARAM(static_cast<UINT>(static_cast<WORD>(lower)), static_cast<UINT>(static_cast<WORD>(upper))));
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    ProgressWindow* bar = BarOf(m_hWnd);
    lower = bar ? bar->Lower() : 0;
    upper = bar ? bar->Upper() : 0;
}

int CProgressCtrl::SetPos(int pos)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos), 0));
}

int CProgressCtrl::GetPos() const
{
    ProgressWindow* bar = BarOf(m_hWnd);
    return bar ? bar->Pos() : 0;
}

int CProgressCtrl::OffsetPos(int delta)
{
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta), 0));
}

int CProgressCtrl::SetStep(int step)
{
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step), 0));
}

int CProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT, 0, 0));
}
