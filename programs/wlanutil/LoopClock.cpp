#include "programs/wlanutil/LoopClock.h"

#include "platform/framework/EventLoop.h"

namespace wlanutil {

std::uint64_t LoopClock::NowMs() const
{
    return fw::CurrentLoop().Now();
}

} // namespace wlanutil
