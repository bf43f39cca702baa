// One call on its way through a transport: the reply lands here once, from whichever thread completes it,
// and the caller reads it when it sees the call complete. Nothing of the caller's (record, buffer) is
// reachable from here, so a completion that comes after the caller gave up touches only this object.
#pragma once

#include "platform/pcandis4/Messages.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pcandis4 {

using Clock = std::chrono::steady_clock;

class CallState {
public:
    // The first reply counts; later ones are dropped.
    void Complete(Reply reply);
    bool IsComplete() const;
    // True once complete; false when the deadline came first.
    bool WaitUntil(Clock::time_point deadline);
    // Valid once complete.
    const Reply& GetReply() const { return m_reply; }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_completed;
    bool m_complete = false;
    Reply m_reply;
};

} // namespace pcandis4
