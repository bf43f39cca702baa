// The command line of wlanutil.
#pragma once

#include "frontend/commandline/CardOptions.h"
#include "frontend/commandline/CommandLine.h"

#include <span>
#include <string>

namespace wlanutil {

struct Options {
    std::string scenario;       // --scenario FILE: the simulated card's surroundings (built-in default when empty)
    std::string store;          // --store FILE: the registry store (the platform's default when empty)
    std::string daemon;         // --daemon SOCKET: reach the driver daemon instead of hosting the driver
    int scale = 1;              // --scale N: pixels per dialog unit, times the base size
    bool headless = false;      // --headless: offscreen, on the virtual clock
    std::string script;         // --script FILE
    bool engineering = false;   // --engineering: the register and EEPROM pages as well
    frontend::CardOptions card; // --card, --record: the card hosted here
};

constexpr int kMaxScale = 8;
constexpr int kExitUsage = 2;

// Fills options from args (the program name excluded); the outcome says whether the program runs on.
frontend::ParseOutcome ParseOptions(std::span<const std::string> args, Options& options);

} // namespace wlanutil
