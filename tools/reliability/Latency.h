// Median and worst of the calls that succeeded, in microseconds.
#pragma once

#include "tools/reliability/PollingClient.h"

#include <cstdint>
#include <vector>

namespace reliability {

struct Latency {
    std::size_t ok = 0;
    std::size_t failed = 0;
    std::uint32_t medianMicros = 0;
    std::uint32_t worstMicros = 0;
    std::uint32_t worstFailedMicros = 0;
};

Latency Summarise(const std::vector<CallRecord>& records);

} // namespace reliability
