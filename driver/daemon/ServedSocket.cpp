#include "driver/daemon/ServedSocket.h"

#include <systemd/sd-daemon.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace driver {

namespace {

std::string BoundPath(int fd)
{
    sockaddr_un address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || size <= sizeof(sa_family_t))
        return "(socket handed over by the service manager)";
    const std::size_t length = ::strnlen(address.sun_path, size - sizeof(sa_family_t));
    return std::string(address.sun_path, length);
}

// The event loop needs the listener non-blocking; the manager hands it over blocking unless told
// otherwise, and it must not leak into anything the daemon might start.
bool MakeNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

std::unique_ptr<ServedSocket> ServedSocket::Open(const std::string& path, std::string& error,
                                                 const SocketAccess& access)
{
    std::unique_ptr<ServedSocket> served(new ServedSocket);
    // Clears LISTEN_FDS and LISTEN_PID, so nothing the daemon starts takes the socket for its own.
    const int handed = ::sd_listen_fds(1);
    if (handed < 0) {
        error = std::string("cannot read the sockets handed over: ") + std::strerror(-handed);
        return nullptr;
    }
    if (handed == 0) {
        served->m_own = ListeningSocket::Create(path, error, access);
        return served->m_own ? std::move(served) : nullptr;
    }
    for (int fd = SD_LISTEN_FDS_START; fd < SD_LISTEN_FDS_START + handed; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (handed != 1) {
        error = "the service manager handed over " + std::to_string(handed) +
            " sockets; the daemon serves on exactly one";
        return nullptr;
    }
    if (::sd_is_socket_unix(SD_LISTEN_FDS_START, SOCK_STREAM, 1, nullptr, 0) <= 0) {
        error = "the descriptor the service manager handed over is not a listening Unix stream socket";
        return nullptr;
    }
    served->m_handed = pcandis4::UniqueFd(SD_LISTEN_FDS_START);
    if (!MakeNonBlocking(served->m_handed.Get())) {
        error = std::string("cannot use the socket handed over: ") + std::strerror(errno);
        return nullptr;
    }
    served->m_handedPath = BoundPath(served->m_handed.Get());
    return served;
}

} // namespace driver
