#include "driver/daemon/Connection.h"

#include "driver/host/WipeBytes.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace driver {

namespace {
// A client that lets this much pile up is not reading its replies.
constexpr std::size_t kMaxUnsent = 1024 * 1024;

bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}
} // namespace

Connection::~Connection()
{
    WipeRead();
    if (secretUnsent_)
        WipeBytes(unsent_);
}

bool Connection::Receive(DaemonClock::time_point now)
{
    const std::span<std::uint8_t> space = reader_.Space();
    const ssize_t got = ::recv(fd_.Get(), space.data(), space.size(), 0);
    if (got > 0) {
        reader_.Commit(static_cast<std::size_t>(got));
        lastHeard_ = now;
        return true;
    }
    return got < 0 && WouldBlock();
}

void Connection::FramesTaken(DaemonClock::time_point now)
{
    if (reader_.Empty())
        partialSince_.reset();
    else if (!partialSince_)
        partialSince_ = now;
}

// Everything beyond the unfinished frame: the frames already taken, wherever the reader moved them.
void Connection::WipeRead()
{
    if (!secretRead_)
        return;
    const std::span<std::uint8_t> taken = reader_.Space();
    ::explicit_bzero(taken.data(), taken.size());
    secretRead_ = false;
}

bool Connection::Send(const std::vector<std::uint8_t>& frame, bool secret)
{
    if (!unsent_.empty()) {
        unsent_.insert(unsent_.end(), frame.begin(), frame.end());
        secretUnsent_ = secretUnsent_ || secret;
        return unsent_.size() <= kMaxUnsent;
    }
    const ssize_t sent = ::send(fd_.Get(), frame.data(), frame.size(), MSG_NOSIGNAL);
    if (sent < 0 && !WouldBlock())
        return false;
    const std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    unsent_.assign(frame.begin() + static_cast<std::ptrdiff_t>(done), frame.end());
    secretUnsent_ = secret && !unsent_.empty();
    if (!unsent_.empty())
        stalledSince_ = DaemonClock::now();
    return true;
}

bool Connection::Flush()
{
    while (!unsent_.empty()) {
        const ssize_t sent = ::send(fd_.Get(), unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
        if (sent < 0)
            return WouldBlock();
        unsent_.erase(unsent_.begin(), unsent_.begin() + sent);
        // The client takes its replies, however slowly.
        stalledSince_ = DaemonClock::now();
    }
    stalledSince_.reset();
    if (secretUnsent_) {
        WipeBytes(unsent_);
        secretUnsent_ = false;
    }
    return true;
}

std::optional<DaemonClock::time_point> Connection::Deadline(const DaemonLimits& limits) const
{
    if (partialSince_ || stalledSince_)
        return std::min(partialSince_.value_or(DaemonClock::time_point::max()),
                        stalledSince_.value_or(DaemonClock::time_point::max())) + limits.readTimeout;
    if (adapters_.empty() && pending_ == 0 && unsent_.empty())
        return lastHeard_ + limits.idleTimeout;
    return std::nullopt;
}

} // namespace driver
