// The card as a state machine in time: whether it is inserted, its settings, its association, the site
// survey in progress, the traffic it has carried and the scenario's events. It knows nothing of OIDs;
// the request handlers read and change it. Time only moves through AdvanceTo.
#pragma once

#include "driver/card/CardRegisters.h"
#include "driver/card/CardSettings.h"
#include "driver/card/RadioEnvironment.h"
#include "driver/card/Scenario.h"
#include "driver/card/TrafficModel.h"
#include "platform/ndis/CardValues.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// One network as the last survey saw it.
struct SurveyEntry {
    std::size_t network = 0;
    int rssi = 0;
};

// State the diagnostic requests leave behind.
struct DiagnosticState {
    std::uint32_t commands = 0;    // diagnostic commands received
    std::uint32_t lastCommand = 0; // OID of the last one
    std::uint32_t frameBlocks = 0;
    std::uint64_t frameBytes = 0;
    std::array<std::uint32_t, 2> parameters{};
};

// Selections that a set request makes for the query that follows it.
struct Selections {
    std::uint8_t basebandOperation = 1;
    std::uint8_t basebandIndex = 0;
    std::uint32_t macAddress = 0;
    std::uint8_t eepromOperation = 1;
    std::uint8_t eepromTarget = 0;
    std::uint8_t eepromIndex = 0;
    std::uint32_t record = 0;
    std::uint8_t keyMode = 0;
};

class CardModel {
public:
    static constexpr std::size_t kIndexedRecordCount = 16;
    static constexpr std::uint32_t kBeaconPeriod = 100;

    // The 802.11b channels 1 to 14; 0 for anything else.
    static std::uint32_t ChannelFrequencyKhz(int channel);
    static int ChannelOfFrequency(std::uint32_t khz);
    // The DS frequency a network is reported on: its own, or its channel's.
    static std::uint32_t NetworkFrequencyKhz(const ScenarioNetwork& network);

    using SettingsLoader = std::function<CardSettings()>;
    enum class Presence { Arrived, Departed };

    // The card starts inserted at startMs with the settings that load gives; load runs again on every
    // later insertion, as the driver reads its parameters whenever it starts.
    CardModel(const Scenario& scenario, SettingsLoader load, std::uint64_t startMs);

    // Moves time forward to nowMs: scenario events and the end of a survey take effect in time order.
    void AdvanceTo(std::uint64_t nowMs);
    std::uint64_t Now() const { return m_now; }

    bool Inserted() const { return m_inserted; }
    void Remove();
    void Insert();
    // Arrivals and departures since the last call, oldest first.
    std::vector<Presence> TakePresenceChanges();

    // Association.
    bool Associated() const { return m_associated; }
    // An idle card that runs a survey is scanning while it lasts.
    std::int32_t LinkState() const
    {
        return m_linkState == ndis::IntOf(ndis::LinkState::Idle) && !m_associated && Surveying()
            ? ndis::IntOf(ndis::LinkState::Scanning)
            : m_linkState;
    }
    std::uint32_t ConnectStatus() const;
    std::optional<std::size_t> CurrentNetwork() const;
    MacAddress Bssid() const;
    std::string Ssid() const;
    int Rssi() const;
    std::uint8_t LinkQuality() const;
    std::uint32_t LinkSpeed() const; // units of 100 bit/s
    std::uint32_t FrequencyKhz() const;
    // How long the card has been associated with its network; nothing while it is not.
    std::optional<std::uint64_t> AssociatedForMs() const;
    void JoinSsid(std::string ssid);
    void Disassociate();
    void SetInfrastructureMode(std::uint32_t mode);
    void SetRadio(bool on);

    // Site survey.
    void StartSurvey();
    bool Surveying() const { return m_surveyDueMs.has_value(); }
    // When the next timed change (a scenario event, a survey's end) falls due, on the card's clock; none
    // while nothing is waiting.
    std::optional<std::uint64_t> NextDueMs() const;
    const std::vector<SurveyEntry>& SurveyResult() const { return m_survey; }
    // How long the last survey that ran to its end took; nothing before the first.
    std::optional<std::uint64_t> LastSurveyMs() const { return m_lastSurveyMs; }

    TrafficCounters Counters() const { return m_traffic.At(m_associatedMs); }

    const Scenario& scenario() const { return m_scenario; }
    const RadioEnvironment& environment() const { return m_environment; }
    CardSettings& settings() { return m_settings; }
    CardRegisters& registers() { return m_registers; }
    Selections& selections() { return m_selections; }
    DiagnosticState& diagnostics() { return m_diagnostics; }

    // Security settings, kept while the card runs.
    bool wepEnabled = false;
    bool keyWritten = false;
    std::array<std::uint8_t, 16> key{};
    std::array<std::array<std::uint8_t, 48>, kIndexedRecordCount> records{};
    std::array<std::uint32_t, 2> optionFlags{};
    std::uint32_t settingWord = 0;
    std::uint32_t optionWord = 0;
    std::uint32_t beaconPeriod = kBeaconPeriod;
    std::uint32_t atimWindow = 0;

private:
    void Start();
    void Associate();
    void Leave(std::int32_t code);
    void CountTrafficTo(std::uint64_t ms);
    void CompleteSurvey();
    void Apply(const ScenarioEvent& event);
    std::optional<std::uint64_t> NextEventMs() const;

    Scenario m_scenario;
    SettingsLoader m_load;
    RadioEnvironment m_environment;
    TrafficModel m_traffic;
    CardRegisters m_registers;
    CardSettings m_settings;
    Selections m_selections;
    DiagnosticState m_diagnostics;

    std::uint64_t m_startMs;
    std::uint64_t m_now;
    std::size_t m_nextEvent = 0;
    bool m_inserted = true;
    std::vector<Presence> m_presenceChanges;

    bool m_associated = false;
    bool m_linkDown = false;              // the scenario took the access points away
    std::optional<std::size_t> m_network; // joined, or (code 8) the one that refused the card
    // An ndis::LinkState code; scenario events may set any code, and Joining comes only from them.
    std::int32_t m_linkState = ndis::IntOf(ndis::LinkState::Scanning);
    std::uint64_t m_associatedMs = 0;
    std::uint64_t m_joinedAtMs = 0; // when the current association began
    std::uint64_t m_countedToMs = 0;

    std::optional<std::uint64_t> m_surveyDueMs;
    std::uint64_t m_surveyStartedMs = 0;
    std::optional<std::uint64_t> m_lastSurveyMs;
    std::vector<SurveyEntry> m_survey;
};

} // namespace driver
