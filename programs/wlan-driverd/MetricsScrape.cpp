#include "programs/wlan-driverd/MetricsScrape.h"

#include "frontend/metrics/MetricsCollect.h"

#include <sstream>

namespace driverd {

Scraped ScrapeCard()
{
    std::string error;
    const std::unique_ptr<readings::CardSession> session = readings::CardSession::Open(error);
    if (!session)
        return {503, error + "\n"};
    // A card taken out, or taken out between two reads, leaves no figure of its own behind.
    std::optional<std::vector<metrics::MetricFamily>> families;
    if (session->Choose(std::string(), error))
        families = metrics::CollectMetrics(*session, error);
    std::ostringstream text;
    metrics::WriteMetrics(families ? *families : metrics::NoCardMetrics(), text);
    return {200, text.str()};
}

} // namespace driverd
