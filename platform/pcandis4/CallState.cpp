#include "platform/pcandis4/CallState.h"

namespace pcandis4 {

void CallState::Complete(Reply reply)
{
    {
        std::lock_guard lock(mutex_);
        if (complete_)
            return;
        reply_ = std::move(reply);
        complete_ = true;
    }
    completed_.notify_all();
}

bool CallState::IsComplete() const
{
    std::lock_guard lock(mutex_);
    return complete_;
}

bool CallState::WaitUntil(Clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return completed_.wait_until(lock, deadline, [this] { return complete_; });
}

} // namespace pcandis4
