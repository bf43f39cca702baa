// The card's signal reading as the bars and the survey list show it: -80 dBm and weaker is as weak as
// the card reports (1 %), -40 dBm and stronger as strong (100 %), linear in between.
#pragma once

#include <cstdint>

namespace adapter {

constexpr int SignalPercentFromDbm(std::int32_t dbm)
{
    // Widened first, so that an absurd reading from the driver cannot overflow the arithmetic.
    const std::int64_t percent = (static_cast<std::int64_t>(dbm) + 80) * 100 / 40;
    if (percent < 1)
        return 1;
    if (percent > 100)
        return 100;
    return static_cast<int>(percent);
}

} // namespace adapter
