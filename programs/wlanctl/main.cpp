// wlanctl: the composition root. It reaches the driver (the simulated card hosted in this process, or a
// daemon), waits in real time, and runs one command.
#include "driver/base/Clock.h"
#include "driver/host/InProcess.h"
#include "driver/setup/DefaultSetup.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/Registry.h"
#include "programs/wlanctl/CommandLine.h"
#include "programs/wlanctl/Run.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using wlanctl::Invocation;

class SleepPause final : public wlanctl::Pause {
public:
    void Wait(std::uint64_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

struct HostedDriver {
    bool installed = false;
    ~HostedDriver()
    {
        if (installed)
            driver::UninstallInProcess();
    }
};

// The daemon's card reads its settings from the daemon's store: settings written here go there too,
// unless a store is named.
void ReachDaemon(const Invocation& invocation)
{
    pcandis4::SetDaemonSocketPath(invocation.daemon);
    if (!invocation.store.empty())
        return;
    const std::optional<std::string> daemonStore = pcandis4::DaemonStorePath();
    if (daemonStore && !daemonStore->empty())
        win::SetRegistryPath(*daemonStore);
}

// The chosen card hosted here; the simulated one on the host's time polls itself, so its survey ends
// while the command waits.
bool HostCard(const Invocation& invocation, HostedDriver& hosted, std::string& error)
{
    driver::DefaultSetupOptions options;
    options.scenarioPath = invocation.scenario;
    options.storePath = invocation.store.empty() ? win::GetRegistryPath() : invocation.store;
    // The card lives for one command, and nobody looks for it meanwhile. Its entry would cost two writes
    // of the store for each command, and taking it would remove, as left behind, the entry of a utility
    // that hosts the same card on the same store.
    options.activeEntry = false;
    // The card's time is the host's, but it needs no thread polling it: every request lets what fell due
    // happen, and a command that waits (a survey, an interval) asks again when its wait is over.
    options.clock = std::make_shared<driver::SteadyClock>();
    frontend::ApplyCardOptions(invocation.card, options);
    const driver::CardSetup setup = driver::MakeDefaultHost(options);
    if (!setup.ok()) {
        error = setup.error().Message();
        return false;
    }
    pcandis4::SetDaemonSocketPath(std::string());
    driver::InstallInProcess(setup.value().host);
    hosted.installed = true;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    const wlanctl::ParsedCommandLine parsed = wlanctl::ParseCommandLine(args);
    std::cout << parsed.out;
    if (!parsed.invocation) {
        if (!parsed.error.empty())
            std::cerr << "wlanctl: " << parsed.error << "\nTry \"wlanctl --help\".\n";
        return parsed.exitCode;
    }
    const Invocation& invocation = *parsed.invocation;
    if (!invocation.store.empty())
        win::SetRegistryPath(invocation.store);
    HostedDriver hosted;
    if (!invocation.daemon.empty()) {
        ReachDaemon(invocation);
    } else {
        std::string error;
        if (!HostCard(invocation, hosted, error)) {
            std::cerr << "wlanctl: " << error << '\n';
            return wlanctl::kExitUsage;
        }
    }
    SleepPause pause;
    const wlanctl::Outcome outcome = wlanctl::Run(invocation, std::cout, std::cerr, pause);
    std::cout.flush();
    if (outcome.code != wlanctl::kExitOk)
        std::cerr << "wlanctl: " << outcome.error << '\n';
    return outcome.code;
}
