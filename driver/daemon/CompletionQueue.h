// Completions that arrive from other threads, waiting for the daemon's loop. Shared with the completion
// callbacks, so a miniport that completes after the server has gone posts into a queue nobody reads.
#pragma once

#include "platform/pcandis4/Messages.h"
#include "platform/pcandis4/UniqueFd.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace driver {

class CompletionQueue {
public:
    using Entry = std::pair<std::uint64_t, pcandis4::Reply>; // connection, reply

    CompletionQueue();
    // Readable when something was posted or Wake was called.
    int WakeFd() const { return m_wake.Get(); }
    void Post(std::uint64_t connection, pcandis4::Reply reply);
    // Safe in a signal handler.
    void Wake() noexcept;
    // Everything posted so far; clears the wake-up.
    std::vector<Entry> Take();

private:
    pcandis4::UniqueFd m_wake;
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace driver
