// How the client library carries calls to its driver: in this process or over the daemon's socket.
#pragma once

#include "platform/pcandis4/CallState.h"

#include <memory>

namespace pcandis4 {

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Carries `call`; `state` is complete when this returns unless the driver keeps the call pending.
    // A transport that fails completes `state` with a non-zero result. The call's data is wiped once it
    // has been handed on (a set may carry a key), and so is every buffer of the transport's that held it.
    // False only when the driver had gone before any of the call reached it (`state` then fails with
    // W32N_ERROR_DRIVER_GONE): the call was not made, and may be made anew on a driver reached again.
    virtual bool Start(Call& call, const std::shared_ptr<CallState>& state) = 0;
    // Returns when `state` is complete or the deadline has passed.
    virtual void Await(CallState& state, Clock::time_point deadline) = 0;
    // False once the driver has gone away for good; a connection the driver closed is noticed here.
    virtual bool Alive() = 0;
};

} // namespace pcandis4
