// What one daemon grants its clients. They are all this user's, so the limits only guard against a
// runaway client: one that opens connections or adapters without end, or holds a connection it does not
// use. The defaults leave the utility all it needs.
#pragma once

#include <chrono>
#include <cstddef>

namespace driver {

using DaemonClock = std::chrono::steady_clock;

struct DaemonLimits {
    // Beyond this many connections a new one is refused.
    std::size_t maxClients = 256;
    // Beyond this many open adapters on one connection an open is refused (the utility holds one, and
    // briefly one per binding while it lists them).
    std::size_t maxAdaptersPerClient = 64;
    // A connection that holds no adapter and waits for no answer is closed after this long without a
    // call; one that holds something is never idle.
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(5);
    // A frame begun must be whole within this long; clients send each frame in one piece. Replies left
    // waiting must be taken within this long too, or the client is let go with what it held.
    std::chrono::milliseconds readTimeout = std::chrono::seconds(10);
    // A log line written this many times within an interval is only counted from then on, and the count
    // written once when the interval ends.
    std::size_t logBurst = 5;
    std::chrono::milliseconds logInterval = std::chrono::seconds(10);
};

} // namespace driver
