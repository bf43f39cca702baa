// wlan-driverd: the protocol driver and the card's miniport, served to the utility over a Unix socket.
#include "driver/daemon/DaemonOptions.h"
#include "driver/daemon/DaemonServer.h"
#include "driver/daemon/ListeningSocket.h"
#include "driver/daemon/ServedSocket.h"
#include "driver/host/DefaultSetup.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

driver::DaemonServer* g_server = nullptr;

// Does nothing but call Stop, which is declared usable from a signal handler; logging or freeing
// memory here would not be.
void OnStopSignal(int)
{
    if (g_server)
        g_server->Stop();
}

void InstallSignals()
{
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    struct sigaction ignore {};
    // Writing to a peer that has gone then fails with EPIPE instead of ending the process.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

// Tells whoever started the daemon that it is ready, through a descriptor closed after the one
// message; a negative number means that nobody asked.
void SignalReady(int fd)
{
    if (fd < 0)
        return;
    const char ready[] = "ready\n";
    [[maybe_unused]] const ssize_t ignored = ::write(fd, ready, std::strlen(ready));
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    driver::DaemonOptions options;
    std::string error;
    if (!driver::ParseDaemonOptions(argc, argv, options, error)) {
        std::cerr << "wlan-driverd: " << error << '\n' << driver::kDaemonUsage;
        return 2;
    }
    if (options.help) {
        std::cout << driver::kDaemonUsage;
        return 0;
    }
    // The default may be empty. That matters only when no socket is handed over, and Open then
    // reports the error.
    const std::string path = options.socketPath.empty() ? driver::ListeningSocket::DefaultPath() : options.socketPath;
    auto listener = driver::ServedSocket::Open(path, error);
    if (!listener) {
        std::cerr << "wlan-driverd: " << error << '\n';
        return 1;
    }
    auto host = driver::MakeDefaultHost({options.scenarioPath, options.storePath});
    for (std::uint32_t oid : options.heldOids)
        host->HoldOid(oid);

    driver::DaemonServer server(host, listener->Fd(), std::cerr);
    // Made absolute because clients are told this path and may run in another working directory.
    if (!options.storePath.empty())
        server.SetStorePath(std::filesystem::absolute(options.storePath).string());
    // Set before the handlers are installed and cleared before the server is destroyed, so a late
    // signal finds null.
    g_server = &server;
    InstallSignals();
    std::cerr << "wlan-driverd: serving on " << listener->Path() << '\n';
    // The socket already listens, so a client that connects before Run waits in the backlog.
    SignalReady(options.readyFd);
    server.Run();
    g_server = nullptr;
    return 0;
}
