// The daemon's command line:
//   wlan-driverd [--socket PATH] [--scenario FILE] [--store FILE] [--ready-fd N] [--hold-oid OID]...
//                [--max-clients N] [--idle-timeout MS] [--read-timeout MS] [--log-interval MS]
// --socket: without it, $XDG_RUNTIME_DIR/sdwlan/driverd.sock; with neither the daemon does not start.
// --ready-fd: write "ready\n" to that descriptor once the socket accepts clients, then close it.
// --hold-oid: fault injection for tests; requests for that OID (hexadecimal) are never completed.
#pragma once

#include "driver/daemon/DaemonLimits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace driver {

struct DaemonOptions {
    std::string socketPath;          // empty: the default path
    std::string scenarioPath;
    std::string storePath;
    int readyFd = -1;
    std::vector<std::uint32_t> heldOids;
    DaemonLimits limits;
    bool help = false;
};

// The options, or false with `error` naming the bad argument.
bool ParseDaemonOptions(int argc, const char* const* argv, DaemonOptions& options, std::string& error);
extern const char kDaemonUsage[];

} // namespace driver
