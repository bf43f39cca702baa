#include "driver/daemon/CompletionQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace driver {

CompletionQueue::CompletionQueue() : wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void CompletionQueue::Post(std::uint64_t connection, pcandis4::Reply reply)
{
    {
        std::lock_guard lock(mutex_);
        entries_.emplace_back(connection, std::move(reply));
    }
    Wake();
}

void CompletionQueue::Wake() noexcept
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_.Get(), &one, sizeof one);
}

std::vector<CompletionQueue::Entry> CompletionQueue::Take()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t ignored = ::read(wake_.Get(), &count, sizeof count);
    std::vector<Entry> taken;
    std::lock_guard lock(mutex_);
    taken.swap(entries_);
    return taken;
}

} // namespace driver
