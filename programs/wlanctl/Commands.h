// What the commands share: the context they run in, and the readings more than one of them takes. Each
// command reads or changes the card through the same adapter operations and store writes as the page it
// stands for, and hands its values to the output format; each is declared in its family's source file
// (Command.h).
#pragma once

#include "programs/wlanctl/CommandLine.h"
#include "programs/wlanctl/Exit.h"
#include "programs/wlanctl/Pause.h"
#include "programs/wlanctl/Record.h"
#include "readings/CardSession.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace wlanctl {

struct CommandContext {
    readings::CardSession& session;
    const Invocation& invocation;
    std::ostream& out;
    std::ostream& notes; // warnings that do not fail the command
    Pause& pause;
};

// The adapter's messages shown during a failed operation, after what failed.
std::string WithMessages(std::string what, const std::vector<CString>& messages);

} // namespace wlanctl
