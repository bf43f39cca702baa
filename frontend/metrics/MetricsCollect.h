// The card's figures as Prometheus metric families: what `wlanctl metrics` prints and what the daemon
// serves at /metrics, collected the same way for both.
#pragma once

#include "frontend/metrics/MetricsWriter.h"
#include "readings/CardSession.h"

#include <optional>
#include <string>
#include <vector>

namespace metrics {

// The link, the traffic counters and the last survey of the session's adapter; nothing, with the
// reason, when a read fails.
std::optional<std::vector<MetricFamily>> CollectMetrics(readings::CardSession& session, std::string& error);

// What there is to say with no card in the slot: not connected, and no figure of a card that is gone.
std::vector<MetricFamily> NoCardMetrics();

} // namespace metrics
