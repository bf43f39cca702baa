#include "platform/framework/detail/ProgressWindow.h"

#include <QProgressBar>

#include <algorithm>

namespace fw::detail {

ProgressWindow::ProgressWindow(Window* parent, const DlgControl& control)
    : Window(WindowClass::ProgressBar, parent, control.id, ControlStyle(control), 0)
{
    auto* bar = new QProgressBar(parent->ChildArea());
    bar->setTextVisible(false);
    bar->setRange(m_lower, m_upper);
    bar->setValue(m_pos);
    InitControlWidget(bar, control);
}

QProgressBar* ProgressWindow::Bar() const
{
    return static_cast<QProgressBar*>(Widget());
}

int ProgressWindow::SetRange(int lower, int upper)
{
    int previous = static_cast<int>(MAKELPARAM(static_cast<UINT>(m_lower), static_cast<UINT>(m_upper)));
    m_lower = lower;
    m_upper = upper;
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
    if (Bar()) {
        Bar()->setRange(std::min(lower, upper), std::max(lower, upper));
        Bar()->setValue(m_pos);
        Bar()->update();
    }
    return previous;
}

int ProgressWindow::SetPos(int pos)
{
    int previous = m_pos;
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (Bar()) {
        Bar()->setValue(m_pos);
        Bar()->update();
    }
    return previous;
}

LRESULT ProgressWindow::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE:
        return SetRange(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
    case PBM_SETRANGE32:
        return SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_SETPOS:
        return SetPos(static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(m_pos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        int previous = m_step;
        m_step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Stepping past the end wraps around to the start.
        int next = m_pos + m_step;
        return SetPos(next > m_upper ? m_lower + (next - m_upper) : next);
    }
    case PBM_GETRANGE:
        return wParam ? m_lower : m_upper;
    case PBM_GETPOS:
        return m_pos;
    default:
        return Window::ClassProc(message, wParam, lParam);
    }
}

} // namespace fw::detail
