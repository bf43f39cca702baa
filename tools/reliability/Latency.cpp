/*
 * Reduces call records to counts, a median and worst times, keeping failed calls apart so that
 * their waits do not distort the latency of the successful ones.
 */
#include "tools/reliability/Latency.h"

#include <algorithm>

namespace reliability {

Latency Summarise(const std::vector<CallRecord>& records)
{
    Latency latency;
    std::vector<std::uint32_t> times;
    for (const CallRecord& record : records) {
        if (record.ok) {
            times.push_back(record.micros);
        } else {
            ++latency.failed;
            latency.worstFailedMicros = std::max(latency.worstFailedMicros, record.micros);
        }
    }
    latency.ok = times.size();
    // Without successes the times stay 0.
    if (!times.empty()) {
        // Orders only as far as the middle element. An even count takes the upper middle: of 10,
        // 20, 30 and 40 it is index 2, so 30.
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        latency.medianMicros = times[times.size() / 2];
        latency.worstMicros = *std::max_element(times.begin(), times.end());
    }
    return latency;
}

} // namespace reliability
