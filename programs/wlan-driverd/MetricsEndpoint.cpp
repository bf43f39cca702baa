#include "programs/wlan-driverd/MetricsEndpoint.h"

#include <httplib.h>

#include <thread>

namespace driverd {

namespace {

constexpr const char* kPath = "/metrics";
constexpr const char* kExpositionType = "text/plain; version=0.0.4; charset=utf-8";
// A scrape has no body; a little room for clients that send an empty form.
constexpr std::size_t kMaxBody = 1024;
constexpr time_t kTimeoutSeconds = 5;

void Refuse(const httplib::Request& request, httplib::Response& response)
{
    if (request.path == kPath) {
        response.status = 405;
        response.set_header("Allow", "GET, HEAD");
        response.set_content("only GET is served here\n", "text/plain");
    } else {
        response.status = 404;
        response.set_content("not found: the figures are at /metrics\n", "text/plain");
    }
}

} // namespace

struct MetricsEndpoint::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

std::unique_ptr<MetricsEndpoint> MetricsEndpoint::Start(const std::string& host, int port, Scrape scrape,
                                                        std::string& error)
{
    auto impl = std::make_unique<Impl>();
    httplib::Server& server = impl->server;
    // Scrapes one after the other: each is a few requests to the card, and one at a time is all a
    // Prometheus server asks.
    server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    server.set_payload_max_length(kMaxBody);
    server.set_read_timeout(kTimeoutSeconds, 0);
    server.set_write_timeout(kTimeoutSeconds, 0);
    server.set_keep_alive_max_count(1);
    server.Get(kPath, [scrape = std::move(scrape)](const httplib::Request&, httplib::Response& response) {
        const Scraped scraped = scrape();
        response.status = scraped.status;
        response.set_content(scraped.body, scraped.status == 200 ? kExpositionType : "text/plain");
    });
    server.Get(".*", Refuse);
    // Any other method than GET and HEAD is refused before its body would be read: a POST without a length
    // must not hold the one worker until the read times out.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET" || request.method == "HEAD")
            return httplib::Server::HandlerResponse::Unhandled;
        Refuse(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    impl->port = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (impl->port <= 0) {
        error = "cannot serve the metrics on " + host + ":" + std::to_string(port);
        return nullptr;
    }
    impl->thread = std::thread([&server] { server.listen_after_bind(); });
    return std::unique_ptr<MetricsEndpoint>(new MetricsEndpoint(std::move(impl)));
}

MetricsEndpoint::MetricsEndpoint(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{}

MetricsEndpoint::~MetricsEndpoint()
{
    m_impl->server.stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

int MetricsEndpoint::Port() const
{
    return m_impl->port;
}

} // namespace driverd
