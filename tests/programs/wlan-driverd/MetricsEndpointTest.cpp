// The built daemon's /metrics on a loopback port: the exposition read back by a strict parser, the
// requests it refuses, and a scrape while the card is out.
#include "driver/setup/DefaultSetup.h"
#include "platform/win/DeviceNotify.h"
#include "tests/support/DaemonProcess.h"
#include "tests/support/Exposition.h"
#include "tests/support/RawClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <regex>

namespace {

using test::ParseExposition;
using test::SamplesOf;

class MetricsEndpointTest : public ::testing::Test {
protected:
    // The daemon with its metrics on a free loopback port, on the scenario's events.
    void Start(const std::string& events = "[]")
    {
        std::string scenario(driver::DefaultScenarioText());
        const std::string none = "\"events\": []";
        scenario.replace(scenario.find(none), none.size(), "\"events\": " + events);
        const std::string path = m_daemon.Folder().File("scenario.json");
        std::ofstream(path) << scenario;
        ASSERT_TRUE(
            m_daemon.Start({"--scenario", path, "--store", m_daemon.Folder().File("registry.db"), "--metrics", "0"}))
            << m_daemon.Log();
        std::smatch match;
        const std::string log = m_daemon.Log();
        ASSERT_TRUE(std::regex_search(log, match, std::regex("metrics on 127\\.0\\.0\\.1:([0-9]+)"))) << log;
        m_port = std::stoi(match[1]);
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    }

    // The head of the answer to a request written by hand, as no client library would send it; empty when
    // nothing came within ten seconds.
    std::string RawHead(const std::string& request) const
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval bound{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        std::string head;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[1024];
            for (ssize_t got;
                 head.find("\r\n\r\n") == std::string::npos && (got = recv(fd, buffer, sizeof buffer, 0)) > 0;)
                head.append(buffer, static_cast<std::size_t>(got));
        }
        close(fd);
        return head.substr(0, head.find("\r\n\r\n"));
    }

    httplib::Client& Http() { return *m_client; }

    testing_support::DaemonProcess m_daemon;
    std::unique_ptr<httplib::Client> m_client;
    int m_port = 0;
};

TEST_F(MetricsEndpointTest, ServesTheCardsFiguresAsValidExposition)
{
    Start();
    const auto response = Http().Get("/metrics");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    const test::Exposition exposition = ParseExposition(response->body);
    ASSERT_EQ(exposition.error, "") << response->body;
    ASSERT_EQ(SamplesOf(exposition, "wlan_connected").size(), 1u);
    EXPECT_EQ(SamplesOf(exposition, "wlan_connected")[0].value, 1);
    EXPECT_EQ(SamplesOf(exposition, "wlan_connected")[0].labels.at("adapter"), "WRX50401");
    EXPECT_EQ(SamplesOf(exposition, "wlan_transmit_bytes_total").size(), 1u);
    EXPECT_EQ(exposition.types.at("wlan_receive_frames_total"), "counter");
}

TEST_F(MetricsEndpointTest, RefusesOtherPathsMethodsAndOversizedRequests)
{
    Start();
    const std::string big(64 * 1024, 'x');
    const std::vector<std::pair<const char*, std::function<httplib::Result()>>> requests = {
        {"another path", [&] { return Http().Get("/"); }},
        {"a path below", [&] { return Http().Get("/metrics/x"); }},
        {"POST", [&] { return Http().Post("/metrics", "a=1", "application/x-www-form-urlencoded"); }},
        {"DELETE", [&] { return Http().Delete("/metrics"); }},
        {"a large body, refused for its method before it is read",
         [&] { return Http().Post("/metrics", big, "text/plain"); }},
        {"a long request line", [&] { return Http().Get("/metrics?" + big); }},
        {"a long header",
         [&] {
             return Http().Get("/metrics", {{"X-Padding", big}});
         }},
    };
    const std::vector<int> statuses = {404, 404, 405, 405, 405, 414, 400};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const httplib::Result result = requests[i].second();
        // The library may close the connection on an oversized request before answering it.
        if (result)
            EXPECT_EQ(result->status, statuses[i]) << requests[i].first;
        else
            EXPECT_GE(statuses[i], 413) << requests[i].first << ": no answer";
    }
    const auto after = Http().Get("/metrics");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200) << "the endpoint serves on after what it refused";
}

TEST_F(MetricsEndpointTest, AnyOtherMethodIsRefusedAtOnceWithTheMethodsAllowed)
{
    Start();
    // Without a length, a POST, PUT or PATCH would leave the server waiting for a body.
    for (const char* method : {"POST", "PUT", "PATCH", "DELETE", "OPTIONS", "TRACE", "CONNECT"}) {
        const std::string head = RawHead(std::string(method) + " /metrics HTTP/1.1\r\nHost: localhost\r\n\r\n");
        EXPECT_THAT(head, ::testing::StartsWith("HTTP/1.1 405")) << method;
        EXPECT_THAT(head, ::testing::HasSubstr("\r\nAllow: GET, HEAD")) << method;
    }
    EXPECT_THAT(RawHead("HEAD /metrics HTTP/1.1\r\nHost: localhost\r\n\r\n"), ::testing::StartsWith("HTTP/1.1 200"));
}

TEST_F(MetricsEndpointTest, WithTheCardOutOnlyNotConnectedIsReported)
{
    Start(R"([{"at_ms": 1500, "type": "card_removal"}])");
    testing_support::RawClient watcher(m_daemon.SocketPath());
    const auto opened = watcher.Open(u"WRX50401");
    ASSERT_TRUE(opened && opened->result == 0);
    const auto before = Http().Get("/metrics");
    ASSERT_TRUE(before);
    ASSERT_EQ(SamplesOf(ParseExposition(before->body), "wlan_connected").at(0).value, 1) << before->body;

    for (;;) {
        const auto reply = watcher.Next();
        ASSERT_TRUE(reply) << "the daemon ended before the card went";
        if (reply->phase == pcandis4::Phase::DeviceChange && reply->value == DBT_DEVICEREMOVECOMPLETE)
            break;
    }
    const auto response = Http().Get("/metrics");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    const test::Exposition exposition = ParseExposition(response->body);
    ASSERT_EQ(exposition.error, "") << response->body;
    ASSERT_EQ(exposition.samples.size(), 1u) << response->body;
    EXPECT_EQ(exposition.samples[0].name, "wlan_connected");
    EXPECT_EQ(exposition.samples[0].value, 0);
}

} // namespace
