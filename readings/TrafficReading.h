// The Statistics page's counters, read at once.
#pragma once

#include "adapter/CWlanAdapter.h"

#include <cstdint>

namespace readings {

struct TrafficSample {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    // The driver's frame counters are unsigned 32-bit words that the adapter hands out as int.
    int sentOk = 0;
    int sendErrors = 0;
    int receivedOk = 0;
    int receivedGood = 0;
    int receiveErrors = 0;
};

bool ReadTraffic(CWlanAdapter& adapter, TrafficSample& sample);

// A counter the adapter hands out as int, as the unsigned word the driver counts in.
constexpr std::int64_t Unsigned32(int word)
{
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(word));
}

} // namespace readings
