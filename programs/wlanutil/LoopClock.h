// The card's clock in a headless run: the framework's virtual time, so the card and the dialogs share
// one timeline.
#pragma once

#include "driver/base/Clock.h"

namespace wlanutil {

class LoopClock final : public driver::Clock {
public:
    std::uint64_t NowMs() const override;
};

} // namespace wlanutil
