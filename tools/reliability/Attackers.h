// Clients that misbehave on purpose, each kind as a function that returns what the daemon did with it.
// Every wait is bounded: a daemon that neither answers nor hangs up in time counts against it.
#pragma once

#include <chrono>
#include <cstddef>
#include <random>
#include <string>

namespace reliability {

struct AttackCount {
    std::size_t frames = 0;   // frames sent
    std::size_t rejected = 0; // refused with an error or answered by hanging up
    std::size_t held = 0;     // connections held open by the attacker
    std::size_t closed = 0;   // of those, closed by the daemon within the bound

    AttackCount& operator+=(const AttackCount& more)
    {
        frames += more.frames;
        rejected += more.rejected;
        held += more.held;
        closed += more.closed;
        return *this;
    }
};

struct AttackSetting {
    std::string socket;
    std::chrono::milliseconds hangUpBound; // the daemon's deadline plus slack
    std::mt19937* random;
};

// Frames of random bytes, each on its own connection: the daemon must hang up.
AttackCount SendRandomFrames(const AttackSetting& setting, std::size_t frames);
// Frames whose length is at the limit (with a body that is no call) or past it, or zero.
AttackCount SendFramesAtTheLimit(const AttackSetting& setting, std::size_t frames);
// Frames begun and left unfinished, `batch` connections at a time: each must be closed at the deadline.
AttackCount LeaveFramesHanging(const AttackSetting& setting, std::size_t frames, std::size_t batch);
// Requests on adapter handles this connection never opened: each must be refused.
AttackCount CallUnopenedHandles(const AttackSetting& setting, std::size_t frames);
// A client that opens the card and asks for the scan list again and again but never reads a reply: the
// daemon must let it go rather than keep its replies for ever.
AttackCount NeverReadReplies(const AttackSetting& setting, std::size_t frames);
// Connections that send nothing at all: each is refused past the connection limit or closed when idle.
AttackCount HoldIdleConnections(const AttackSetting& setting, std::size_t connections);

} // namespace reliability
