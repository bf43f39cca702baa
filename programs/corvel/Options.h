// The command line of corvel.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvel {

struct Options {
    bool headless = false; // --headless: offscreen, on the virtual clock
    std::string script;    // --script FILE: steps to run headless
    std::string drive;     // --drive DIR: the folder that stands for drive C:
    bool help = false;     // --help
};

struct ParsedOptions {
    Options options;
    std::optional<std::string> error; // what was wrong with the command line
};

// args excludes the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
std::string Usage(std::string_view program);

} // namespace corvel
