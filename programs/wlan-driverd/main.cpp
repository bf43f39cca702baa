// wlan-driverd: the protocol driver and the card's miniport, served to the utility over a Unix socket.
// Every input is read and checked before the socket exists, so a daemon that cannot serve leaves nothing
// behind. Exit codes: 0 stopped by a signal, 1 the socket could not be made, 2 bad input (arguments,
// runtime folder, scenario, store).
#include "driver/daemon/DaemonServer.h"
#include "driver/daemon/ListeningSocket.h"
#include "driver/daemon/ServedSocket.h"
#include "driver/setup/DefaultSetup.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/Registry.h"
#include "programs/wlan-driverd/DaemonOptions.h"
#include "programs/wlan-driverd/MetricsEndpoint.h"
#include "programs/wlan-driverd/MetricsScrape.h"

#include <grp.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The group's number; false when the system knows no group of that name.
bool FindGroup(const std::string& name, driver::SocketAccess& access)
{
    // A group with many members needs a larger buffer than most.
    for (std::size_t size = 16384; size <= (1u << 24); size *= 4) {
        std::vector<char> buffer(size);
        group entry{};
        group* found = nullptr;
        const int result = ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
        if (result == ERANGE)
            continue;
        if (result != 0 || found == nullptr)
            return false;
        access.group = found->gr_gid;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // A stop asked for before the server runs waits for it, so that the socket is removed in any case;
    // blocked before the card's thread starts, which inherits the mask and so never takes the signal.
    BlockStopSignals(SIG_BLOCK);
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    driverd::DaemonOptions options;
    const frontend::ParseOutcome parsed = driverd::ParseDaemonOptions(args, options);
    if (!parsed.run)
        return frontend::EndRun(parsed, "wlan-driverd", std::cout, std::cerr);
    const std::string path = options.socketPath.empty() ? driver::ListeningSocket::DefaultPath() : options.socketPath;
    if (path.empty())
        return Fail(kExitBadInput,
                    "no runtime folder: XDG_RUNTIME_DIR is not set to an absolute path; "
                    "set it or give the socket with --socket PATH");
    driver::SocketAccess access;
    if (!options.group.empty() && !FindGroup(options.group, access))
        return Fail(kExitBadInput, "no group named \"" + options.group + "\"");
    driver::DefaultSetupOptions setupOptions;
    setupOptions.scenarioPath = options.scenarioPath;
    setupOptions.storePath = options.storePath;
    frontend::ApplyCardOptions(options.card, setupOptions);
    const driver::CardSetup setup = driver::MakeDefaultHost(setupOptions);
    if (!setup.ok())
        return Fail(kExitBadInput, (options.scenarioPath.empty() ? "" : "scenario error: ") + setup.error().Message());
    if (!options.storePath.empty()) {
        if (const std::string storeError = win::CheckRegistry(); !storeError.empty())
            return Fail(kExitBadInput, "store error: " + storeError);
    }
    for (std::uint32_t oid : options.heldOids)
        setup.value().host->HoldOid(oid);

    std::string error;
    auto listener = driver::ServedSocket::Open(path, error, access);
    if (!listener)
        return Fail(kExitCannotServe, error);
    driver::DaemonServer server(setup.value().host, listener->Fd(), std::cerr, options.limits);
    server.SetAccess(access);
    if (!options.storePath.empty())
        server.SetStorePath(std::filesystem::absolute(options.storePath).string());
    // The scrapes are this process's own clients of the socket.
    std::unique_ptr<driverd::MetricsEndpoint> metrics;
    if (options.metricsPort >= 0) {
        pcandis4::SetDaemonSocketPath(listener->Path());
        metrics = driverd::MetricsEndpoint::Start(options.metricsHost, options.metricsPort, driverd::ScrapeCard, error);
        if (!metrics)
            return Fail(kExitCannotServe, error);
        std::cerr << "wlan-driverd: metrics on " << options.metricsHost << ':' << metrics->Port() << '\n';
    }
    g_server = &server;
    InstallSignals();
    BlockStopSignals(SIG_UNBLOCK);
    std::cerr << "wlan-driverd: serving on " << listener->Path() << '\n';
    SignalReady(options.readyFd);
    server.Run();
    g_server = nullptr;
    return 0;
}
