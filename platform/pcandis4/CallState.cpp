#include "platform/pcandis4/CallState.h"

namespace pcandis4 {

void CallState::Complete(Reply reply)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_complete)
            return;
        m_reply = std::move(reply);
        m_complete = true;
    }
    m_completed.notify_all();
}

bool CallState::IsComplete() const
{
    std::lock_guard lock(m_mutex);
    return m_complete;
}

bool CallState::WaitUntil(Clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    return m_completed.wait_until(lock, deadline, [this] { return m_complete; });
}

} // namespace pcandis4
