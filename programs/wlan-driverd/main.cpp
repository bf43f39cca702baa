// wlan-driverd: the protocol driver and the card's miniport, served to the utility over a Unix socket.
// Every input is read and checked before the socket exists, so a daemon that cannot serve leaves nothing
// behind. Exit codes: 0 stopped by a signal, 1 the socket could not be made, 2 bad input (arguments,
// runtime folder, scenario, store).
#include "driver/daemon/DaemonServer.h"
#include "driver/daemon/ListeningSocket.h"
#include "driver/daemon/ServedSocket.h"
#include "driver/host/DefaultSetup.h"
#include "platform/win/Registry.h"
#include "programs/wlan-driverd/DaemonOptions.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

using driverd::kExitBadInput;
constexpr int kExitCannotServe = 1;

driver::DaemonServer* g_server = nullptr;

void OnStopSignal(int)
{
    if (g_server)
        g_server->Stop();
}

void BlockStopSignals(int how)
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    ::sigprocmask(how, &stop, nullptr);
}

void InstallSignals()
{
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTERM, &stop, nullptr);
    ::sigaction(SIGINT, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

void SignalReady(int fd)
{
    if (fd < 0)
        return;
    const char ready[] = "ready\n";
    [[maybe_unused]] const ssize_t ignored = ::write(fd, ready, std::strlen(ready));
    ::close(fd);
}

int Fail(int code, const std::string& error)
{
    std::cerr << "wlan-driverd: " << error << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // A stop asked for before the server runs waits for it, so that the socket is removed in any case;
    // blocked before the card's thread starts, which inherits the mask and so never takes the signal.
    BlockStopSignals(SIG_BLOCK);
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    driverd::DaemonOptions options;
    const programs::ParseOutcome parsed = driverd::ParseDaemonOptions(args, options);
    if (!parsed.run)
        return programs::EndRun(parsed, "wlan-driverd", std::cout, std::cerr);
    const std::string path = options.socketPath.empty() ? driver::ListeningSocket::DefaultPath() : options.socketPath;
    if (path.empty())
        return Fail(kExitBadInput, "no runtime folder: XDG_RUNTIME_DIR is not set to an absolute path; "
                                   "set it or give the socket with --socket PATH");
    driver::DefaultSetupOptions setupOptions;
    setupOptions.scenarioPath = options.scenarioPath;
    setupOptions.storePath = options.storePath;
    programs::ApplyCardOptions(options.card, setupOptions);
    driver::CardSetup setup = driver::MakeDefaultHost(setupOptions);
    if (!setup.host)
        return Fail(kExitBadInput, (options.scenarioPath.empty() ? "" : "scenario error: ") + setup.error);
    if (!options.storePath.empty()) {
        if (const std::string storeError = win::CheckRegistry(); !storeError.empty())
            return Fail(kExitBadInput, "store error: " + storeError);
    }
    for (std::uint32_t oid : options.heldOids)
        setup.host->HoldOid(oid);

    std::string error;
    auto listener = driver::ServedSocket::Open(path, error);
    if (!listener)
        return Fail(kExitCannotServe, error);
    driver::DaemonServer server(setup.host, listener->Fd(), std::cerr, options.limits);
    if (!options.storePath.empty())
        server.SetStorePath(std::filesystem::absolute(options.storePath).string());
    g_server = &server;
    InstallSignals();
    BlockStopSignals(SIG_UNBLOCK);
    std::cerr << "wlan-driverd: serving on " << listener->Path() << '\n';
    SignalReady(options.readyFd);
    server.Run();
    g_server = nullptr;
    return 0;
}
