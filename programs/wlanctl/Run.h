// Runs one parsed command on the driver that the process reaches (hosted here or a daemon).
#pragma once

#include "programs/wlanctl/CommandLine.h"
#include "programs/wlanctl/Exit.h"
#include "programs/wlanctl/Pause.h"

#include <ostream>

namespace wlanctl {

Outcome Run(const Invocation& invocation, std::ostream& out, std::ostream& notes, Pause& pause);

} // namespace wlanctl
