// Hosting the driver in this process: registers the host as what the client library loads when no daemon
// is there. A program's main or a test calls InstallInProcess before the first W32N_OpenControlChannel.
#pragma once

#include "driver/host/DriverHost.h"

#include <memory>

namespace driver {

// Later control channels load `host`. Handles already open keep the driver they opened.
void InstallInProcess(std::shared_ptr<DriverHost> host);
// No driver to load any more; the client library's current load is released (W32N_Unload).
void UninstallInProcess();

// For a test's scope: installs on construction, uninstalls on destruction.
class ScopedInProcessHost {
public:
    explicit ScopedInProcessHost(std::shared_ptr<DriverHost> host) { InstallInProcess(std::move(host)); }
    ~ScopedInProcessHost() { UninstallInProcess(); }
    ScopedInProcessHost(const ScopedInProcessHost&) = delete;
    ScopedInProcessHost& operator=(const ScopedInProcessHost&) = delete;
};

} // namespace driver
