// metrics: the card's figures in the Prometheus text format, collected as the daemon's /metrics collects
// them.
#include "programs/wlanctl/Command.h"

#include "frontend/metrics/MetricsCollect.h"

namespace wlanctl {

static Outcome RunMetrics(CommandContext& context)
{
    std::string error;
    const std::optional<std::vector<metrics::MetricFamily>> families = metrics::CollectMetrics(context.session, error);
    if (!families)
        return Failed(error);
    metrics::WriteMetrics(*families, context.out);
    return {};
}

extern const Command kMetricsCommand{
    .name = "metrics",
    .help = "Print the card's figures in the Prometheus text format",
    .formats = {Format::Table},
    .run = RunMetrics,
};

} // namespace wlanctl
