#include "driver/daemon/Connection.h"

#include <sys/socket.h>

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

bool Connection::Receive()
{
    const std::span<std::uint8_t> space = reader_.Space();
    const ssize_t got = ::recv(fd_.Get(), space.data(), space.size(), 0);
    if (got > 0) {
        reader_.Commit(static_cast<std::size_t>(got));
        return true;
    }
    return got < 0 && WouldBlock();
}

bool Connection::Send(const std::vector<std::uint8_t>& frame)
{
    if (!unsent_.empty()) {
        unsent_.insert(unsent_.end(), frame.begin(), frame.end());
        return unsent_.size() <= kMaxUnsent;
    }
    const ssize_t sent = ::send(fd_.Get(), frame.data(), frame.size(), MSG_NOSIGNAL);
    if (sent < 0 && !WouldBlock())
        return false;
    const std::size_t done = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    unsent_.assign(frame.begin() + static_cast<std::ptrdiff_t>(done), frame.end());
    return true;
}

bool Connection::Flush()
{
    while (!unsent_.empty()) {
        const ssize_t sent = ::send(fd_.Get(), unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
        if (sent < 0)
            return WouldBlock();
        unsent_.erase(unsent_.begin(), unsent_.begin() + sent);
    }
    return true;
}

} // namespace driver
