#include "programs/wlan-driverd/MetricsScrape.h"

#include "programs/wlanctl/MetricsCollect.h"

#include <sstream>

namespace driverd {

Scraped ScrapeCard()
{
    std::string error;
    const std::unique_ptr<wlanctl::CardSession> session = wlanctl::CardSession::Open(error);
    if (!session)
        return {503, error + "\n"};
    // A card taken out, or taken out between two reads, leaves no figure of its own behind.
    std::optional<std::vector<wlanctl::MetricFamily>> families;
    if (session->Choose(std::string(), error))
        families = wlanctl::CollectMetrics(*session, error);
    std::ostringstream text;
    wlanctl::WriteMetrics(families ? *families : wlanctl::NoCardMetrics(), text);
    return {200, text.str()};
}

} // namespace driverd
