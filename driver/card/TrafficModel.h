// The traffic the card carries while it is associated: every counter is a function of the time spent
// associated since the card started, so the counters grow with time and start again from zero when
// the card restarts.
#pragma once

#include "driver/card/Scenario.h"

#include <array>
#include <cstdint>

namespace driver {

struct TrafficCounters {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t framesSentOk = 0;
    std::uint64_t sendErrors = 0;
    std::uint64_t framesReceivedOk = 0;
    std::uint64_t receiveErrors = 0;
    // The 802.11 counters in their published order: frames sent, multicast sent, failed, retries,
    // multiple retries, RTS successes, RTS failures, ACK failures, duplicates, frames received,
    // multicast received, FCS errors.
    std::array<std::uint64_t, 12> wlan{};
    // Management, control and null-data frames received, which the 802.11 frame counters leave out.
    std::array<std::uint32_t, 3> receiveKinds{};
};

class TrafficModel {
public:
    explicit TrafficModel(const ScenarioTraffic& traffic) : m_traffic(traffic) {}

    TrafficCounters At(std::uint64_t associatedMs) const;

private:
    ScenarioTraffic m_traffic;
};

} // namespace driver
