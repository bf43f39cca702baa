// The daemon's figures over HTTP at /metrics, for a Prometheus server to scrape. Read-only: GET (and
// HEAD) of /metrics only; another path is 404, another method 405, a body beyond a few bytes 413, and the
// HTTP library refuses an oversized request line or header. One scrape at a time, on a thread of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace driverd {

struct Scraped {
    int status = 200;
    std::string body;
};

class MetricsEndpoint {
public:
    using Scrape = std::function<Scraped()>;

    // Listening on host:port (port 0: a free one), or null with `error` saying why.
    static std::unique_ptr<MetricsEndpoint> Start(const std::string& host, int port, Scrape scrape, std::string& error);
    ~MetricsEndpoint();
    MetricsEndpoint(const MetricsEndpoint&) = delete;
    MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

    int Port() const;

private:
    struct Impl;
    explicit MetricsEndpoint(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace driverd
