#include "driver/daemon/CompletionQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace driver {

CompletionQueue::CompletionQueue() : m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{}

void CompletionQueue::Post(std::uint64_t connection, pcandis4::Reply reply)
{
    {
        std::lock_guard lock(m_mutex);
        m_entries.emplace_back(connection, std::move(reply));
    }
    Wake();
}

void CompletionQueue::Wake() noexcept
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_wake.Get(), &one, sizeof one);
}

std::vector<CompletionQueue::Entry> CompletionQueue::Take()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(m_wake.Get(), &count, sizeof count);
    std::vector<Entry> taken;
    std::lock_guard lock(m_mutex);
    taken.swap(m_entries);
    return taken;
}

} // namespace driver
