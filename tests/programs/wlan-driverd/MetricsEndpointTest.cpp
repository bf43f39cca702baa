// The built daemon's /metrics on a loopback port: the exposition read back by a strict parser, the
// requests it refuses, and a scrape while the card is out.
#include "DaemonProcess.h"
#include "RawClient.h"
#include "driver/host/DefaultSetup.h"
#include "platform/win/DeviceNotify.h"
#include "tests/support/Exposition.h"

#include <gtest/gtest.h>
#include <httplib.h>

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
        m_client = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(match[1]));
    }

    httplib::Client& Http() { return *m_client; }

    testing_support::DaemonProcess m_daemon;
    std::unique_ptr<httplib::Client> m_client;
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
        {"a large body", [&] { return Http().Post("/metrics", big, "text/plain"); }},
        {"a long request line", [&] { return Http().Get("/metrics?" + big); }},
        {"a long header",
         [&] {
             return Http().Get("/metrics", {{"X-Padding", big}});
         }},
    };
    const std::vector<int> statuses = {404, 404, 405, 405, 413, 414, 400};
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
