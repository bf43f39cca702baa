// What Prometheus's own tools make of the metrics: promtool's check of the exposition of both cards, and a
// real Prometheus server on loopback that scrapes the built daemon and answers queries of what it stored.
#include "tests/support/DaemonProcess.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/WlanutilRun.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr auto kScrapeBound = std::chrono::seconds(60);

// The built daemon with its metrics on a free loopback port.
class MetricsDaemon {
public:
    bool Start()
    {
        if (!m_daemon.Start({"--store", m_daemon.Folder().File("registry.db"), "--metrics", "0"}))
            return false;
        std::smatch match;
        const std::string log = m_daemon.Log();
        if (!std::regex_search(log, match, std::regex("metrics on 127\\.0\\.0\\.1:([0-9]+)")))
            return false;
        port = std::stoi(match[1]);
        return true;
    }
    std::string Log() const { return m_daemon.Log(); }
    const test::TempFolder& Folder() const { return m_daemon.Folder(); }

    int port = 0;

private:
    testing_support::DaemonProcess m_daemon;
};

test::ProgramRun Promtool(const fs::path& folder, const std::string& exposition)
{
    const fs::path input = folder / "exposition.txt";
    std::ofstream(input) << exposition;
    return test::RunProgram({PROMTOOL_PROGRAM, "check", "metrics"}, test::ProgramEnvironment(folder), folder, input);
}

TEST(PromtoolTest, PassesTheExpositionOfBothCards)
{
    MetricsDaemon daemon;
    ASSERT_TRUE(daemon.Start()) << daemon.Log();
    httplib::Client http("127.0.0.1", daemon.port);
    const auto simulated = http.Get("/metrics");
    ASSERT_TRUE(simulated);
    ASSERT_EQ(simulated->status, 200);

    const fs::path folder = daemon.Folder().Path();
    const test::ProgramRun kernel = test::RunProgram({WLANCTL_PROGRAM, "--card",
                                                      std::string("replay:") + WLAN_RECORDINGS_DIR +
                                                          "/associated-laptop.jsonl",
                                                      "--store", (folder / "replay.db").string(), "metrics"},
                                                     test::ProgramEnvironment(folder), folder);
    ASSERT_EQ(kernel.status, 0) << kernel.err;
    ASSERT_NE(kernel.out.find("wlan_beacon_loss_total{"), std::string::npos) << kernel.out;

    for (const std::string& exposition : {simulated->body, kernel.out}) {
        const test::ProgramRun check = Promtool(folder, exposition);
        EXPECT_EQ(check.status, 0) << check.out << check.err << exposition;
        EXPECT_EQ(check.out + check.err, "") << exposition;
    }
    // The check is strict enough to matter: the name the rate had before is refused.
    const test::ProgramRun refused =
        Promtool(folder,
                 "# HELP wlan_link_speed_bits_per_second Rate.\n# TYPE wlan_link_speed_bits_per_second gauge\n"
                 "wlan_link_speed_bits_per_second 11000000\n");
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("base unit"), std::string::npos) << refused.err;
}

// Passes Prometheus's scrapes on to the daemon and its answers back as they came, counting them: once the
// second scrape arrives, the first one's samples are stored (a scrape's samples are committed before the
// next scrape of its target begins).
class ScrapeRelay {
public:
    explicit ScrapeRelay(int daemonPort) : m_daemon("127.0.0.1", daemonPort)
    {
        m_server.Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
            const auto answer = m_daemon.Get("/metrics");
            response.status = answer ? answer->status : 502;
            if (answer)
                response.set_content(answer->body, answer->get_header_value("Content-Type"));
            std::lock_guard lock(m_mutex);
            ++m_scrapes;
            m_scraped.notify_all();
        });
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~ScrapeRelay()
    {
        m_server.stop();
        m_thread.join();
    }

    bool WaitForScrapes(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_scraped.wait_for(lock, kScrapeBound, [&] { return m_scrapes >= count; });
    }

    int port = 0;

private:
    httplib::Client m_daemon;
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_scraped;
    int m_scrapes = 0;
};

// A loopback port that no one listens on now; -1 when none could be had.
int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : -1;
}

// A Prometheus server with the storage and configuration of its own folder, scraping one target each second.
class PrometheusServer {
public:
    PrometheusServer(const fs::path& folder, int targetPort) : port(FreeLoopbackPort())
    {
        const fs::path config = folder / "prometheus.yml";
        std::ofstream(config) << "global:\n  scrape_interval: 1s\n"
                              << "scrape_configs:\n  - job_name: wlan-driverd\n    static_configs:\n"
                              << "      - targets: ['127.0.0.1:" << targetPort << "']\n";
        const std::vector<std::string> argv = {PROMETHEUS_PROGRAM, "--config.file=" + config.string(),
                                               "--storage.tsdb.path=" + (folder / "data").string(),
                                               "--web.listen-address=127.0.0.1:" + std::to_string(port),
                                               "--log.level=warn"};
        m_log = folder / "prometheus.log";
        m_pid = test::StartProgram(argv, test::ProgramEnvironment(folder), m_log);
    }
    ~PrometheusServer() { test::EndProgram(m_pid); }

    bool Started() const { return m_pid > 0 && port > 0; }
    std::string Log() const { return test::ReadFile(m_log); }

    // The result of an HTTP API call, or null when the server did not answer with success.
    json Api(const std::string& path, const httplib::Params& params) const
    {
        httplib::Client client("127.0.0.1", port);
        const auto response = client.Get(path, params, httplib::Headers{});
        if (!response || response->status != 200)
            return nullptr;
        const json body = json::parse(response->body, nullptr, false);
        return !body.is_discarded() && body.value("status", "") == "success" ? body["data"] : json();
    }
    json Query(const std::string& expression) const { return Api("/api/v1/query", {{"query", expression}})["result"]; }

    int port;

private:
    pid_t m_pid = -1;
    fs::path m_log;
};

TEST(PrometheusServerTest, StoresEveryFamilyTheDaemonServesWithItsTypeAndLabels)
{
    MetricsDaemon daemon;
    ASSERT_TRUE(daemon.Start()) << daemon.Log();
    ScrapeRelay relay(daemon.port);
    ASSERT_NE(relay.port, -1);
    PrometheusServer prometheus(daemon.Folder().Path(), relay.port);
    ASSERT_TRUE(prometheus.Started());
    ASSERT_TRUE(relay.WaitForScrapes(2)) << prometheus.Log();

    const json up = prometheus.Query("up{job=\"wlan-driverd\"}");
    ASSERT_EQ(up.size(), 1u) << up << prometheus.Log();
    EXPECT_EQ(up[0]["value"][1], "1");

    std::set<std::string> stored;
    for (const json& series : prometheus.Query("count by (__name__) ({job=\"wlan-driverd\",__name__=~\"wlan_.*\"})"))
        stored.insert(series["metric"]["__name__"].get<std::string>());
    // The built-in card is associated, has surveyed nothing yet and knows no beacon loss or receive rate.
    const std::set<std::string> expected = {
        "wlan_connected",
        "wlan_link_info",
        "wlan_frequency_hertz",
        "wlan_signal_dbm",
        "wlan_signal_percent",
        "wlan_link_quality_percent",
        "wlan_transmit_rate_bytes_per_second",
        "wlan_connected_seconds",
        "wlan_transmit_frames_total",
        "wlan_receive_frames_total",
        "wlan_transmit_bytes_total",
        "wlan_receive_bytes_total",
        "wlan_transmit_errors_total",
        "wlan_receive_errors_total",
        "wlan_transmit_retries_total",
        "wlan_transmit_failed_total",
        "wlan_survey_networks",
    };
    EXPECT_EQ(stored, expected);

    const json info = prometheus.Query("wlan_link_info");
    ASSERT_EQ(info.size(), 1u) << info;
    EXPECT_EQ(info[0]["metric"]["ssid"], "HomeNet");
    EXPECT_EQ(info[0]["metric"]["mode"], "infrastructure");
    EXPECT_EQ(info[0]["metric"]["adapter"], "WRX50401");

    // What the server took each family to be, from the exposition's TYPE lines.
    const json metadata = prometheus.Api("/api/v1/metadata", {});
    ASSERT_TRUE(metadata.is_object()) << metadata;
    EXPECT_EQ(metadata["wlan_transmit_bytes_total"][0]["type"], "counter");
    EXPECT_EQ(metadata["wlan_signal_dbm"][0]["type"], "gauge");
    EXPECT_EQ(metadata["wlan_link_info"][0]["type"], "gauge");
}

} // namespace
