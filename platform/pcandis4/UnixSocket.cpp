/*
 * Opens a stream connection to a Unix socket and writes whole buffers to it. A descriptor is
 * handed out only after the path has fitted the address, the connect has succeeded and the peer's
 * user has been checked, so no byte is sent to a peer before that check.
 */
#include "platform/pcandis4/UnixSocket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace pcandis4 {

namespace {

bool PeerUid(int fd, uid_t& uid)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The size is compared too, so a short answer is not taken for a full set of credentials.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    uid = peer.uid;
    return true;
}

} // namespace

bool FitsSocketAddress(const std::string& path)
{
    // Strictly less leaves room for the terminating zero: with Linux's 108-byte sun_path, 107
    // characters fit and 108 do not.
    return !path.empty() && path.size() < sizeof(sockaddr_un{}.sun_path);
}

UniqueFd ConnectUnix(const std::string& path)
{
    if (!FitsSocketAddress(path))
        return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte is the terminator, for which FitsSocketAddress has left room.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    // A driver that another user runs could answer anything; only our own is trusted, and the system's
    // (root's), which serves the members of its group.
    uid_t uid = 0;
    if (!PeerUid(fd.Get(), uid) || (uid != ::geteuid() && uid != 0))
        return {};
    return fd;
}

bool SendAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would by default end the process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // send may take only part: if 6 of 10 bytes went, the next round sends the other 4. A
        // failure can therefore come after some bytes have already gone out.
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

} // namespace pcandis4
