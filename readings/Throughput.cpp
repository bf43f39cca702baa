#include "readings/Throughput.h"

namespace readings {

namespace {

// 8 bits a byte, 1000 bits a kilobit, in single precision.
constexpr float KILOBITS_PER_BYTE = 0.008f;

} // namespace

// Both factors are single precision and applied in this order (per second, then kilobits): the last
// digit shown depends on it.
float ThroughputKbps(std::uint64_t previousBytes, std::uint64_t currentBytes, unsigned periodSeconds)
{
    const std::uint64_t bytes = currentBytes >= previousBytes ? currentBytes - previousBytes : 0;
    const float perSecond = 1.0f / static_cast<float>(periodSeconds == 0 ? 1 : periodSeconds);
    float kbps = static_cast<float>(bytes) * perSecond;
    kbps = kbps * KILOBITS_PER_BYTE;
    return kbps;
}

} // namespace readings
