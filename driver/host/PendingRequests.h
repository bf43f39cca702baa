// Requests the host handed to a miniport, or holds, that have no answer yet. Each is answered once:
// whichever comes first, the miniport's completion, the removal of its binding or the close of its
// adapter, delivers the one reply and the others find it answered. They are kept by adapter, so that a
// close or a removal finds its own at once and an answered request leaves without a search.
#pragma once

#include "platform/pcandis4/DriverEndpoint.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace driver {

class PendingRequest {
public:
    explicit PendingRequest(pcandis4::ReplyFn done) : m_done(std::move(done)) {}

    // False when it was answered already.
    bool Fire(pcandis4::Reply reply);

private:
    pcandis4::ReplyFn m_done;
    std::atomic<bool> m_fired{false};
};

class PendingRequests {
public:
    using Key = std::uint64_t;

    // Keeps `request` of `adapter` until it is removed or taken.
    Key Add(std::uint32_t adapter, std::shared_ptr<PendingRequest> request);
    void Remove(std::uint32_t adapter, Key key);
    // Everything kept for `adapter`, no longer kept.
    std::vector<std::shared_ptr<PendingRequest>> Take(std::uint32_t adapter);
    std::size_t Count() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, std::map<Key, std::shared_ptr<PendingRequest>>> m_byAdapter;
    std::size_t m_count = 0;
    Key m_nextKey = 1;
};

} // namespace driver
