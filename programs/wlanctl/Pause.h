// How a command waits (for a survey to end, for the next statistics interval): the program sleeps, a
// test moves the simulated card's clock instead.
#pragma once

#include <cstdint>

namespace wlanctl {

class Pause {
public:
    virtual ~Pause() = default;
    virtual void Wait(std::uint64_t ms) = 0;
};

} // namespace wlanctl
