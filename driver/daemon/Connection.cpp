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
    if (m_secretUnsent)
        WipeBytes(m_unsent);
}

bool Connection::Receive(DaemonClock::time_point now)
{
    const std::span<std::uint8_t> space = m_reader.Space();
    const ssize_t got = ::recv(m_fd.Get(), space.data(), space.size(), 0);
    if (got > 0) {
        m_reader.Commit(static_cast<std::size_t>(got));
        m_lastHeard = now;
        return true;
    }
    return got < 0 && WouldBlock();
}

void Connection::FramesTaken(DaemonClock::time_point now)
{
    if (m_reader.Empty())
        m_partialSince.reset();
    else if (!m_partialSince)
        m_partialSince = now;
}

// Everything beyond the unfinished frame: the frames already taken, wherever the reader moved them.
void Connection::WipeRead()
{
    if (!m_secretRead)
        return;
    const std::span<std::uint8_t> taken = m_reader.Space();
    ::explicit_bzero(taken.data(), taken.size());
    m_secretRead = false;
}

bool Connection::Send(const std::vector<std::uint8_t>& frame, bool secret)
{
    if (!m_unsent.empty()) {
        m_unsent.insert(m_unsent.end(), frame.begin(), frame.end());
        m_secretUnsent = m_secretUnsent || secret;
        return m_unsent.size() <= kMaxUnsent;
    }
    const ssize_t sent = ::send(m_fd.Get(), frame.data(), frame.size(), MSG_NOSIGNAL);
    if (sent < 0 && !WouldBlock())
        return false;
    const std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    m_unsent.assign(frame.begin() + static_cast<std::ptrdiff_t>(done), frame.end());
    m_secretUnsent = secret && !m_unsent.empty();
    if (!m_unsent.empty())
        m_stalledSince = DaemonClock::now();
    return true;
}

bool Connection::Flush()
{
    while (!m_unsent.empty()) {
        const ssize_t sent = ::send(m_fd.Get(), m_unsent.data(), m_unsent.size(), MSG_NOSIGNAL);
        if (sent < 0)
            return WouldBlock();
        m_unsent.erase(m_unsent.begin(), m_unsent.begin() + sent);
        // The client takes its replies, however slowly.
        m_stalledSince = DaemonClock::now();
    }
    m_stalledSince.reset();
    if (m_secretUnsent) {
        WipeBytes(m_unsent);
        m_secretUnsent = false;
    }
    return true;
}

std::optional<DaemonClock::time_point> Connection::Deadline(const DaemonLimits& limits) const
{
    if (m_partialSince || m_stalledSince)
        return std::min(m_partialSince.value_or(DaemonClock::time_point::max()),
                        m_stalledSince.value_or(DaemonClock::time_point::max())) +
            limits.readTimeout;
    if (m_adapters.empty() && m_pending == 0 && m_unsent.empty())
        return m_lastHeard + limits.idleTimeout;
    return std::nullopt;
}

} // namespace driver
