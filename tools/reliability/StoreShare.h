// Two processes writing one store together, as the utility and the daemon do: each writes its own run
// of values under the driver's key; no write may fail (a busy store must wait, not refuse) and every
// value must be there afterwards.
#pragma once

#include <string>
#include <vector>

namespace reliability {

// Role of one of the two writers: --store PATH --name NAME --count N.
int RunStoreSharer(const std::vector<std::string>& args);
// The campaign: [--folder DIR] [--writes N] (in all, split between the two).
int RunStoreShare(const std::vector<std::string>& args);

} // namespace reliability
