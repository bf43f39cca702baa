/*
 * Runs timers and posted tasks against a counter instead of the clock. Advance and RunModal both
 * jump the counter to the next due timer and fire it, delivering posted tasks and Qt events
 * between timers.
 */
#include "platform/framework/VirtualLoop.h"

#include "platform/framework/detail/Dispatch.h"
#include "platform/framework/detail/Window.h"

#include <algorithm>
#include <limits>

namespace fw {

VirtualLoop::VirtualLoop() : m_previous(SetLoop(this))
{}

VirtualLoop::~VirtualLoop()
{
    // If another loop has been installed since, it stays in place.
    if (&CurrentLoop() == this)
        SetLoop(m_previous);
}

void VirtualLoop::Post(std::function<void()> task)
{
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back(std::move(task));
}

int VirtualLoop::DeliverPosted()
{
    int delivered = 0;
    for (;;) {
        std::function<void()> task;
        {
            // The lock is released before the task runs, so a task can call Post; what it posts is
            // delivered in this same call.
            std::lock_guard lock(m_postedMutex);
            if (m_posted.empty())
                break;
            task = std::move(m_posted.front());
            m_posted.pop_front();
        }
        task();
        ++delivered;
    }
    return delivered;
}

void VirtualLoop::Advance(std::uint64_t ms)
{
    detail::FlushDestroyedWidgets();
    std::uint64_t target = m_now + ms;
    // The unsigned sum wrapped around, so the target is capped.
    if (target < m_now)
        target = std::numeric_limits<std::uint64_t>::max();
    AdvanceTo(target);
    detail::FlushDestroyedWidgets();
}

void VirtualLoop::AdvanceTo(std::uint64_t target)
{
    DeliverPosted();
    detail::FlushQtEvents();
    for (;;) {
        std::uint64_t due = NextTimerDue();
        if (due > target)
            break;
        // An overdue timer must not turn time back: at 500, one due at 300 fires at 500.
        m_now = std::max(m_now, due);
        FireNextTimer(m_now);
        DeliverPosted();
        detail::FlushQtEvents();
    }
    m_now = std::max(m_now, target);
}

void VirtualLoop::SetIdleHandler(std::function<bool(int depth)> handler, bool allDepths)
{
    m_idle = std::move(handler);
    m_idleAllDepths = allDepths;
}

bool VirtualLoop::IdleTurn(int depth)
{
    if (!m_idle || (depth > 1 && !m_idleAllDepths))
        return false;
    return m_idle(depth);
}

bool VirtualLoop::RunModal(const std::function<bool()>& ended, int depth)
{
    std::uint64_t limit = m_now + m_modalBound;
    while (!ended()) {
        detail::FlushDestroyedWidgets();
        detail::FlushQtEvents();
        // A task may have ended the dialog, so that is checked again before idling.
        if (DeliverPosted() > 0)
            continue;
        if (IdleTurn(depth)) {
            limit = m_now + m_modalBound;
            continue;
        }
        std::uint64_t due = NextTimerDue();
        // With the loop started at 1000 and a bound of 600000, a timer due after 601000 is not
        // awaited.
        if (due > limit) {
            m_now = std::max(m_now, limit);
            return ended();
        }
        m_now = std::max(m_now, due);
        FireNextTimer(m_now);
    }
    return true;
}

} // namespace fw
