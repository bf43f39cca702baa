// The command line of corvel.
#pragma once

#include "frontend/commandline/CommandLine.h"

#include <span>
#include <string>

namespace corvel {

struct Options {
    bool headless = false; // --headless: offscreen, on the virtual clock
    std::string script;    // --script FILE: steps to run headless
    std::string drive;     // --drive DIR: the folder that stands for drive C:
};

constexpr int kExitUsage = 2;

// Fills options from args (the program name excluded); the outcome says whether the program runs on.
frontend::ParseOutcome ParseOptions(std::span<const std::string> args, Options& options);

} // namespace corvel
