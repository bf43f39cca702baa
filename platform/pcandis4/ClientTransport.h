// How the client library carries calls to its driver: in this process or over the daemon's socket.
#pragma once

#include "platform/pcandis4/CallState.h"

#include <memory>

namespace pcandis4 {

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Carries `call`; `state` is complete when this returns unless the driver keeps the call pending.
    // A transport that fails completes `state` with a non-zero result.
    virtual void Start(Call call, const std::shared_ptr<CallState>& state) = 0;
    // Returns when `state` is complete or the deadline has passed.
    virtual void Await(CallState& state, Clock::time_point deadline) = 0;
    // False once the driver has gone away for good.
    virtual bool Alive() const = 0;
};

} // namespace pcandis4
