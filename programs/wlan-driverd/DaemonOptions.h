// The daemon's command line:
//   wlan-driverd [--socket PATH] [--scenario FILE] [--store FILE] [--ready-fd N] [--hold-oid OID]...
//                [--max-clients N] [--idle-timeout MS] [--read-timeout MS] [--log-interval MS] [--group NAME]
//                [--metrics [ADDRESS:]PORT] [--card sim|linux|auto|replay:FILE] [--record FILE]
// --socket: without it, $XDG_RUNTIME_DIR/sdwlan/driverd.sock; with neither the daemon does not start.
// --ready-fd: write "ready\n" to that descriptor once the socket accepts clients, then close it.
// --group: the members of that group may use the daemon too (socket folder 0750, socket 0660, of the group).
// --metrics: serve the card's figures at http://ADDRESS:PORT/metrics (ADDRESS 127.0.0.1 unless given).
// --hold-oid: fault injection for tests; requests for that OID (hexadecimal) are never completed.
#pragma once

#include "driver/daemon/DaemonLimits.h"
#include "frontend/commandline/CardOptions.h"
#include "frontend/commandline/CommandLine.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace driverd {

struct DaemonOptions {
    std::string socketPath; // empty: the default path
    std::string scenarioPath;
    std::string storePath;
    std::string group; // empty: owner only
    std::string metricsHost = "127.0.0.1";
    int metricsPort = -1; // -1: no metrics endpoint; 0: any free port
    int readyFd = -1;
    std::vector<std::uint32_t> heldOids;
    driver::DaemonLimits limits;
    frontend::CardOptions card;
};

// Bad input (arguments, runtime folder, scenario, store).
constexpr int kExitBadInput = 2;

// Fills options from args (the program name excluded); the outcome says whether the daemon starts.
frontend::ParseOutcome ParseDaemonOptions(std::span<const std::string> args, DaemonOptions& options);

} // namespace driverd
