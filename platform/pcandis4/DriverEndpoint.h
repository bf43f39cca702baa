// What the client library needs of a protocol driver it hosts in this process: one dispatch of a call to
// a reply. The driver host implements it; the client library never sees the driver's own headers.
#pragma once

#include "platform/pcandis4/Messages.h"

#include <functional>

namespace pcandis4 {

using ReplyFn = std::function<void(Reply)>;

class DriverEndpoint {
public:
    virtual ~DriverEndpoint() = default;
    // Carries one call. `done` runs exactly once: before Handle returns (completed at once) or later
    // from any thread (pending). The reply's phase is left to the caller's transport.
    virtual void Handle(const Call& call, ReplyFn done) = 0;
};

} // namespace pcandis4
