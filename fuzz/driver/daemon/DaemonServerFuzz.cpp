// The daemon's side of the socket: whatever bytes a client sends, the server loop answers or drops that
// client and goes on serving. One daemon serves every input, each on a fresh connection that sends the
// input in pieces (as a socket may split it), stops sending and reads until the daemon hangs up; a
// daemon that neither answers nor hangs up within the bound is a finding.
#include "driver/daemon/DaemonServer.h"
#include "driver/daemon/ListeningSocket.h"
#include "driver/host/DefaultSetup.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kHangUpBoundMs = 5000;

class Served {
public:
    Served()
    {
        char folder[] = "/tmp/wlan-fuzz-daemon-XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        folder_ = folder;
        const driver::CardSetup setup = driver::MakeDefaultHost({});
        std::string error;
        listener_ = driver::ListeningSocket::Create(folder_ + "/driverd.sock", error);
        if (!setup.ok() || !listener_)
            std::abort();
        host_ = setup.value().host;
        server_ = std::make_unique<driver::DaemonServer>(host_, listener_->Fd(), log_);
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~Served()
    {
        server_->Stop();
        thread_.join();
        server_.reset();
        listener_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string& Path() const { return listener_->Path(); }

private:
    std::string folder_;
    std::shared_ptr<driver::DriverHost> host_;
    std::unique_ptr<driver::ListeningSocket> listener_;
    std::ostringstream log_;
    std::unique_ptr<driver::DaemonServer> server_;
    std::thread thread_;
};

Served& Daemon()
{
    static Served* served = [] {
        static Served instance;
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
            continue;   // libFuzzer's time-out alarm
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
            break;   // the daemon dropped this client
        at += static_cast<std::size_t>(sent);
        // Replies are taken as they come, so a long input never stalls on a full socket.
        while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
    }
    ::shutdown(fd, SHUT_WR);
    DrainUntilHangUp(fd);
    ::close(fd);
    return 0;
}
