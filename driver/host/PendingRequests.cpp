#include "driver/host/PendingRequests.h"

namespace driver {

bool PendingRequest::Fire(pcandis4::Reply reply)
{
    if (m_fired.exchange(true))
        return false;
    pcandis4::ReplyFn done = std::move(m_done);
    done(std::move(reply));
    return true;
}

PendingRequests::Key PendingRequests::Add(std::uint32_t adapter, std::shared_ptr<PendingRequest> request)
{
    std::lock_guard lock(m_mutex);
    const Key key = m_nextKey++;
    m_byAdapter[adapter].emplace(key, std::move(request));
    ++m_count;
    return key;
}

void PendingRequests::Remove(std::uint32_t adapter, Key key)
{
    std::lock_guard lock(m_mutex);
    auto it = m_byAdapter.find(adapter);
    if (it == m_byAdapter.end())
        return;
    // The adapter's place stays until its close or removal takes it, so its next request finds it made.
    m_count -= it->second.erase(key);
}

std::vector<std::shared_ptr<PendingRequest>> PendingRequests::Take(std::uint32_t adapter)
{
    std::vector<std::shared_ptr<PendingRequest>> taken;
    std::lock_guard lock(m_mutex);
    auto it = m_byAdapter.find(adapter);
    if (it == m_byAdapter.end())
        return taken;
    for (auto& [key, request] : it->second)
        taken.push_back(std::move(request));
    m_count -= it->second.size();
    m_byAdapter.erase(it);
    return taken;
}

std::size_t PendingRequests::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

} // namespace driver
