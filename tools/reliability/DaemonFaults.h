// kill -9 of the daemon while clients poll it, again and again: every call the kill catches fails within
// the wait bound, no client hangs, and each client is served again by the daemon started after it.
#pragma once

#include <string>
#include <vector>

namespace reliability {

// --daemon PATH [--folder DIR] [--kills N] [--clients N] [--bound MS] [--seed S]
int RunDaemonFaults(const std::vector<std::string>& args);

} // namespace reliability
