// Throughput as the Statistics page computes it from two byte totals of the driver, for any front end.
#pragma once

#include <cstdint>

namespace readings {

// kbit/s over periodSeconds (at least 1) between two byte totals. A total below the one before means the
// driver started its counters again: nothing is known of the interval, so it counts as no traffic.
float ThroughputKbps(std::uint64_t previousBytes, std::uint64_t currentBytes, unsigned periodSeconds);

} // namespace readings
