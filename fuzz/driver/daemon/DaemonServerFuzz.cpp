// The daemon's side of the socket: whatever bytes a client sends, the server loop answers or drops that
// client and goes on serving. One daemon serves every input, each on a fresh connection that sends the
// input in pieces (as a socket may split it), stops sending and reads until the daemon hangs up; a
// daemon that neither answers nor hangs up within the bound is a finding.
#include "driver/setup/DefaultSetup.h"
#include "tests/support/ThreadDaemon.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kHangUpBoundMs = 5000;

// One daemon for the whole run, serving the built-in card.
test::ThreadDaemon& Daemon()
{
    static test::ThreadDaemon* served = [] {
        const driver::CardSetup setup = driver::MakeDefaultHost({});
        if (!setup.ok())
            std::abort();
        static test::ThreadDaemon instance(setup.value().host);
        if (!instance.Listening())
            std::abort();
        return &instance;
    }();
    return *served;
}

int Connect(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        std::abort();
    return fd;
}

// Reads what the daemon answers until it hangs up.
void DrainUntilHangUp(int fd)
{
    char sink[4096];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kHangUpBoundMs);
        if (ready < 0 && errno == EINTR)
            continue; // libFuzzer's time-out alarm
        if (ready != 1)
            std::abort();
        const ssize_t got = ::recv(fd, sink, sizeof sink, 0);
        if (got <= 0)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = Connect(Daemon().Path());
    const std::size_t piece = size > 0 ? (data[0] % 61) + 1 : 1;
    char sink[4096];
    for (std::size_t at = 0; at < size;) {
        const ssize_t sent = ::send(fd, data + at, std::min(piece, size - at), MSG_NOSIGNAL);
        if (sent <= 0)
            break; // the daemon dropped this client
        at += static_cast<std::size_t>(sent);
        // Replies are taken as they come, so a long input never stalls on a full socket.
        while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {}
    }
    ::shutdown(fd, SHUT_WR);
    DrainUntilHangUp(fd);
    ::close(fd);
    return 0;
}
