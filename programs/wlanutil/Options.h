// The command line of wlanutil.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wlanutil {

struct Options {
    std::string scenario;      // --scenario FILE: the simulated card's surroundings (built-in default when empty)
    std::string store;         // --store FILE: the registry store (the platform's default when empty)
    std::string daemon;        // --daemon SOCKET: reach the driver daemon instead of hosting the driver
    int scale = 1;             // --scale N: pixels per dialog unit, times the base size
    bool headless = false;     // --headless: offscreen, on the virtual clock
    std::string script;        // --script FILE
    bool engineering = false;  // --engineering: the register and EEPROM pages as well
    bool help = false;         // --help
};

constexpr int kMaxScale = 8;

struct ParsedOptions {
    Options options;
    std::optional<std::string> error;  // what was wrong with the command line
};

// args excludes the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
std::string Usage(std::string_view program);

} // namespace wlanutil
