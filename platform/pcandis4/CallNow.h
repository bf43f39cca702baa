// Carrying a call that the driver answers at once, for the library's own operations.
#pragma once

#include "platform/pcandis4/ClientTransport.h"

namespace pcandis4 {

// The call's reply, or ERROR_TIMEOUT when none came within the wait bound. The call's data is wiped on
// the way: a set may carry a key. `foundGone`, when given, tells whether the driver had gone before any of
// the call reached it, so that the call was not made (see ClientTransport::Start).
Reply CallNow(ClientTransport& transport, Call call, bool* foundGone = nullptr);

} // namespace pcandis4
