#include "driver/host/PendingRequests.h"

namespace driver {

bool PendingRequest::Fire(pcandis4::Reply reply)
{
    if (fired_.exchange(true))
        return false;
    pcandis4::ReplyFn done = std::move(done_);
    done(std::move(reply));
    return true;
}

PendingRequests::Key PendingRequests::Add(std::uint32_t adapter, std::shared_ptr<PendingRequest> request)
{
    std::lock_guard lock(mutex_);
    const Key key = nextKey_++;
    byAdapter_[adapter].emplace(key, std::move(request));
    ++count_;
    return key;
}

void PendingRequests::Remove(std::uint32_t adapter, Key key)
{
    std::lock_guard lock(mutex_);
    auto it = byAdapter_.find(adapter);
    if (it == byAdapter_.end())
        return;
    count_ -= it->second.erase(key);
    if (it->second.empty())
        byAdapter_.erase(it);
}

std::vector<std::shared_ptr<PendingRequest>> PendingRequests::Take(std::uint32_t adapter)
{
    std::vector<std::shared_ptr<PendingRequest>> taken;
    std::lock_guard lock(mutex_);
    auto it = byAdapter_.find(adapter);
    if (it == byAdapter_.end())
        return taken;
    for (auto& [key, request] : it->second)
        taken.push_back(std::move(request));
    count_ -= it->second.size();
    byAdapter_.erase(it);
    return taken;
}

std::size_t PendingRequests::Count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

} // namespace driver
