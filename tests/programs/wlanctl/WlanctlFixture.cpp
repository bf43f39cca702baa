#include "WlanctlFixture.h"

#include "driver/setup/DefaultSetup.h"
#include "programs/wlanctl/CommandLine.h"
#include "programs/wlanctl/Run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace test {

namespace {

class ClockPause final : public wlanctl::Pause {
public:
    explicit ClockPause(std::function<void(std::uint64_t)> wait) : m_wait(std::move(wait)) {}
    void Wait(std::uint64_t ms) override { m_wait(ms); }

private:
    std::function<void(std::uint64_t)> m_wait;
};

} // namespace

const char* const kAwkwardScenario = R"({
  "bindings": [{"name": "WRX50401", "wireless": true}, {"name": "WLAN:2", "wireless": true}],
  "card": {"mac": "02-50-40-3A-21-5C", "driver_version": [1, 2, 3, 45], "survey_ms": 2000},
  "networks": [
    {"ssid": "Home:Net\\1", "bssid": "00-0A-1B-2C-3D-4E", "channel": 6, "rssi": -60,
     "privacy": false, "mode": "infrastructure", "rates": [130, 132, 139, 150]},
    {"ssid": "Say \"hi\"", "bssid": "00-14-6C-11-22-33", "channel": 14, "rssi": -100,
     "privacy": true, "mode": "adhoc", "rates": [130, 132]}
  ],
  "association": {"ssid": "Home:Net\\1", "link_speed_kbps": 5500},
  "traffic": {"tx_bytes_per_s": 12000, "rx_bytes_per_s": 48000, "tx_frames_per_s": 40, "rx_frames_per_s": 90,
              "tx_error_rate": 0, "rx_error_rate": 0},
  "events": []
})";

void WlanctlTest::StartCard(const std::string& scenario)
{
    driver::CardSetupOptions options;
    if (!scenario.empty()) {
        m_scenarioPath = m_store.Folder() + "/scenario.json";
        std::ofstream(m_scenarioPath) << scenario;
        options.scenarioPath = m_scenarioPath;
    }
    options.storePath = m_store.Path();
    options.clock = clock;
    const driver::CardSetup setup = driver::MakeCardSetup(options);
    ASSERT_TRUE(setup.ok()) << setup.error().Message();
    card = setup.value().card;
    m_host.emplace(setup.value().host);
}

void WlanctlTest::StartReplay(const std::string& recording)
{
    driver::DefaultSetupOptions options;
    options.card = {driver::CardChoice::Kind::Replay, recording};
    options.storePath = m_store.Path();
    options.notice = [this](const std::string& notice) { notices.push_back(notice); };
    const driver::CardSetup setup = driver::MakeDefaultHost(options);
    ASSERT_TRUE(setup.ok()) << setup.error().Message();
    m_host.emplace(setup.value().host);
}

void WlanctlTest::TearDown()
{
    m_host.reset();
}

CommandResult WlanctlTest::Run(std::vector<std::string> args)
{
    CommandResult result;
    const wlanctl::ParsedCommandLine parsed = wlanctl::ParseCommandLine(args);
    if (!parsed.invocation) {
        result.code = parsed.exitCode;
        result.out = parsed.out;
        result.err = parsed.error;
        return result;
    }
    ClockPause pause([this](std::uint64_t ms) {
        waits.push_back(ms);
        waitedMs += ms;
        clock->Advance(ms);
        if (card)
            card->Poll();
    });
    std::ostringstream out;
    std::ostringstream notes;
    const wlanctl::Outcome outcome = wlanctl::Run(*parsed.invocation, out, notes, pause);
    result.code = outcome.code;
    result.out = out.str();
    result.err = outcome.error + notes.str();
    return result;
}

} // namespace test
