// One daemon, well-behaved clients polling it, and attackers sending malformed frames, leaving frames
// hanging, calling handles they never opened, never reading their replies and holding idle connections.
// Figures: frames rejected, the good clients' failures and latency against a run without attackers, and
// the daemon's descriptors and memory before and after.
#pragma once

#include <string>
#include <vector>

namespace reliability {

// --daemon PATH [--folder DIR] [--frames N] [--idle N] [--clients N] [--calls N] [--rounds N] [--seed S]
int RunDaemonAttack(const std::vector<std::string>& args);

} // namespace reliability
