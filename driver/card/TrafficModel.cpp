#include "driver/card/TrafficModel.h"

#include <algorithm>
#include <cmath>

namespace driver {

namespace {

std::uint64_t Accumulated(std::uint64_t perSecond, std::uint64_t ms)
{
    // Split the time so that a large rate over a long run cannot overflow.
    return perSecond * (ms / 1000) + perSecond * (ms % 1000) / 1000;
}

std::uint64_t Share(std::uint64_t frames, double rate)
{
    // The small margin keeps a share that is a whole number in exact arithmetic from rounding down.
    return static_cast<std::uint64_t>(std::floor(static_cast<double>(frames) * rate + 1e-9));
}

} // namespace

TrafficCounters TrafficModel::At(std::uint64_t associatedMs) const
{
    TrafficCounters c;
    const std::uint64_t txFrames = Accumulated(m_traffic.txFramesPerSecond, associatedMs);
    const std::uint64_t rxFrames = Accumulated(m_traffic.rxFramesPerSecond, associatedMs);
    c.bytesSent = Accumulated(m_traffic.txBytesPerSecond, associatedMs);
    c.bytesReceived = Accumulated(m_traffic.rxBytesPerSecond, associatedMs);
    c.sendErrors = std::min(Share(txFrames, m_traffic.txErrorRate), txFrames);
    c.framesSentOk = txFrames - c.sendErrors;
    c.receiveErrors = std::min(Share(rxFrames, m_traffic.rxErrorRate), rxFrames);
    c.framesReceivedOk = rxFrames - c.receiveErrors;

    // Proportions of a quiet office network: a few retries, rare RTS exchanges, some multicast.
    c.wlan = {c.framesSentOk, c.framesSentOk / 8, c.sendErrors,           txFrames / 10,
              txFrames / 40,  txFrames / 25,      txFrames / 400,         c.sendErrors + txFrames / 50,
              rxFrames / 100, c.framesReceivedOk, c.framesReceivedOk / 6, c.receiveErrors};
    c.receiveKinds = {static_cast<std::uint32_t>(c.framesReceivedOk / 20),
                      static_cast<std::uint32_t>(c.framesReceivedOk / 50),
                      static_cast<std::uint32_t>(c.framesReceivedOk / 200)};
    return c;
}

} // namespace driver
