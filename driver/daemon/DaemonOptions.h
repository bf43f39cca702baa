// The daemon's command line:
//   wlan-driverd [--socket PATH] [--scenario FILE] [--store FILE] [--ready-fd N] [--hold-oid OID]...
// --ready-fd: write "ready\n" to that descriptor once the socket accepts clients, then close it.
// --hold-oid: fault injection for tests; requests for that OID (hexadecimal) are never completed.
#pragma once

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
    bool help = false;
};

// The options, or false with `error` naming the bad argument.
bool ParseDaemonOptions(int argc, const char* const* argv, DaemonOptions& options, std::string& error);
extern const char kDaemonUsage[];

} // namespace driver
