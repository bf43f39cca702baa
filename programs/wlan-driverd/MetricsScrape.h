// One scrape of the card for /metrics. It reaches the card as wlanctl does, through the client library on
// the daemon's own socket: each of its requests then takes its turn in the daemon's loop like any
// client's, so a scrape holds another client up by one request at most and never touches the driver host
// from a second thread.
#pragma once

#include "programs/wlan-driverd/MetricsEndpoint.h"

namespace driverd {

// The exposition text; with no card, "wlan_connected 0" alone; 503 when the driver cannot be reached.
Scraped ScrapeCard();

} // namespace driverd
