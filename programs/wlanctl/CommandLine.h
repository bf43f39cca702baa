// wlanctl's command line: a command with its arguments, the adapter, the output format and how the
// driver is reached.
#pragma once

#include "frontend/commandline/CardOptions.h"
#include "programs/wlanctl/Writers.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wlanctl {

struct Invocation {
    std::string command; // list, status, scan, stats, radio, power, version, bbcr, mcr, eeprom, metrics
    std::vector<std::string> arguments;
    Format format = Format::Table;
    std::string adapterName;      // -i NAME; empty: the first adapter listed
    std::string daemon;           // --daemon SOCKET
    std::string scenario;         // --scenario FILE
    std::string store;            // --store FILE
    bool cached = false;          // scan --cached
    unsigned watchSeconds = 0;    // stats --watch SECONDS
    unsigned intervalSeconds = 0; // stats --interval SECONDS: one reading's throughput period (0: counters only)
    unsigned count = 0;           // stats --count N: lines before stopping (0: until interrupted)
    frontend::CardOptions card;   // --card, --record: the card hosted here
};

struct ParsedCommandLine {
    std::optional<Invocation> invocation; // nothing when the parse ended the run (help, version, error)
    int exitCode = 0;
    std::string out;   // help or version text
    std::string error; // one line, when the command line was wrong
};

// args excludes the program name.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args);

} // namespace wlanctl
