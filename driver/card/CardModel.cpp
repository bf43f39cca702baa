#include "driver/card/CardModel.h"

#include "platform/ndis/Channels.h"

#include <algorithm>

namespace driver {

namespace {

using ndis::ConnectStatus;
using ndis::IntOf;
using ndis::LinkState;
using ndis::WordOf;

// Reported when there is no network to measure; it lies below the -95 dBm at which link quality
// reaches zero.
constexpr int kNoSignalDbm = -100;

// Reads up to the first zero and ignores the basic-rate bit: 0x96 is 22, or 11000 kbit/s. An empty
// list gives 0, which LinkSpeed takes as no limit.
std::uint32_t HighestRateKbps(const std::uint8_t* codes, std::size_t count)
{
    std::uint32_t best = 0;
    for (std::size_t i = 0; i < count && codes[i] != 0; ++i)
        best = std::max<std::uint32_t>(best, (codes[i] & 0x7Fu) * 500u);
    return best;
}

} // namespace

std::uint32_t CardModel::ChannelFrequencyKhz(int channel)
{
    return channel <= ndis::CHANNELS_24GHZ ? ndis::ChannelFrequencyKhz(channel) : 0;
}

int CardModel::ChannelOfFrequency(std::uint32_t khz)
{
    return ndis::ChannelOfFrequencyKhz(khz, ndis::CHANNELS_24GHZ);
}

std::uint32_t CardModel::NetworkFrequencyKhz(const ScenarioNetwork& network)
{
    return network.frequencyKhz ? *network.frequencyKhz : ChannelFrequencyKhz(network.channel);
}

CardModel::CardModel(const Scenario& scenario, SettingsLoader load, std::uint64_t startMs)
    : m_scenario(scenario),
      m_load(std::move(load)),
      m_environment(scenario.networks, scenario.seed),
      m_traffic(scenario.traffic),
      m_registers(scenario.card),
      m_startMs(startMs),
      m_now(startMs),
      m_countedToMs(startMs)
{
    // Start reads m_now and the loader, so it runs after the members are set. The arrival is
    // queued so that the first TakePresenceChanges reports the card as it would a later insertion.
    Start();
    m_presenceChanges.push_back(Presence::Arrived);
}

// Puts back everything that lasts only while the card runs. The event position, m_linkDown and the
// environment's changed signal levels are left alone, since they belong to the scenario. Settings
// are loaded first because Associate, at the end, depends on them.
void CardModel::Start()
{
    m_settings = m_load ? m_load() : CardSettings{};
    m_registers.PowerUp();
    m_selections = {};
    m_diagnostics = {};
    wepEnabled = false;
    keyWritten = false;
    key.fill(0);
    for (auto& record : records)
        record.fill(0);
    optionFlags = {};
    settingWord = 0;
    optionWord = 0;
    beaconPeriod = kBeaconPeriod;
    atimWindow = 0;
    m_associatedMs = 0;
    // Time spent removed must not count as connected time.
    m_countedToMs = m_now;
    m_surveyDueMs.reset();
    m_survey.clear();
    m_network.reset();
    Associate();
}

void CardModel::AdvanceTo(std::uint64_t nowMs)
{
    while (true) {
        const std::optional<std::uint64_t> event = NextEventMs();
        // When a survey ends at the same moment as an event, the survey completes first and so
        // sees the networks as they were before the event.
        const bool surveyFirst = m_surveyDueMs && (!event || *m_surveyDueMs <= *event);
        const std::optional<std::uint64_t> next = surveyFirst ? m_surveyDueMs : event;
        if (!next || *next > nowMs)
            break;
        // The elapsed interval is counted before the step changes the association, so it is
        // charged to the old state. The max keeps the clock from running backwards when an event's
        // time has already passed.
        CountTrafficTo(std::max(*next, m_now));
        m_now = std::max(*next, m_now);
        if (surveyFirst)
            CompleteSurvey();
        else
            Apply(m_scenario.events[m_nextEvent++]);
    }
    if (nowMs > m_now) {
        CountTrafficTo(nowMs);
        m_now = nowMs;
    }
}

std::optional<std::uint64_t> CardModel::NextDueMs() const
{
    const std::optional<std::uint64_t> event = NextEventMs();
    if (m_surveyDueMs && (!event || *m_surveyDueMs < *event))
        return m_surveyDueMs;
    return event;
}

std::optional<std::uint64_t> CardModel::NextEventMs() const
{
    if (m_nextEvent >= m_scenario.events.size())
        return std::nullopt;
    return m_startMs + m_scenario.events[m_nextEvent].atMs;
}

// Adds the interval since the last count if the card was connected: counted to 1000 and called
// with 1500, it adds 500 ms. A time already covered adds nothing.
void CardModel::CountTrafficTo(std::uint64_t ms)
{
    if (ms <= m_countedToMs)
        return;
    if (m_inserted && m_associated)
        m_associatedMs += ms - m_countedToMs;
    m_countedToMs = ms;
}

void CardModel::Apply(const ScenarioEvent& event)
{
    switch (event.type) {
    case EventType::LinkDrop:
        m_linkDown = true;
        if (m_inserted && m_settings.radioOn)
            Leave(m_associated ? IntOf(LinkState::Lost) : IntOf(LinkState::Scanning));
        break;
    case EventType::LinkRestore:
        m_linkDown = false;
        Associate();
        break;
    case EventType::RssiChange: {
        const std::optional<std::size_t> target = event.bssid ? m_environment.Find(*event.bssid) : m_network;
        if (target)
            m_environment.SetMeanRssi(*target, event.rssi);
        break;
    }
    case EventType::LinkStateCode:
        if (event.code == IntOf(LinkState::Associated)) {
            m_linkDown = false;
            Associate();
        } else if (m_inserted && m_settings.radioOn) {
            if (!m_network)
                m_network = m_environment.Strongest(m_settings.ssid,
                                                    m_settings.infrastructureMode ==
                                                            WordOf(ndis::InfrastructureMode::AdHoc)
                                                        ? NetworkMode::AdHoc
                                                        : NetworkMode::Infrastructure);
            m_associated = false;
            m_linkState = event.code;
        }
        break;
    case EventType::CardRemoval:
        Remove();
        break;
    case EventType::CardInsertion:
        Insert();
        break;
    }
}

void CardModel::Remove()
{
    if (!m_inserted)
        return;
    // The connected time up to now must be counted while m_associated is still true.
    CountTrafficTo(m_now);
    m_inserted = false;
    m_associated = false;
    m_surveyDueMs.reset();
    m_presenceChanges.push_back(Presence::Departed);
}

void CardModel::Insert()
{
    if (m_inserted)
        return;
    // Set before Start, because Associate does nothing for a card that is not inserted.
    m_inserted = true;
    Start();
    m_presenceChanges.push_back(Presence::Arrived);
}

std::vector<CardModel::Presence> CardModel::TakePresenceChanges()
{
    std::vector<Presence> changes;
    // The swap empties the queue, so each change is handed out once.
    changes.swap(m_presenceChanges);
    return changes;
}

void CardModel::Associate()
{
    if (!m_inserted)
        return;
    if (!m_settings.radioOn) {
        Leave(IntOf(LinkState::Idle));
        return;
    }
    const NetworkMode mode = m_settings.infrastructureMode == WordOf(ndis::InfrastructureMode::AdHoc)
        ? NetworkMode::AdHoc
        : NetworkMode::Infrastructure;
    const std::optional<std::size_t> found = m_linkDown ? std::nullopt : m_environment.Strongest(m_settings.ssid, mode);
    if (!found) {
        Leave(IntOf(LinkState::Scanning));
        return;
    }
    if (!m_associated || m_network != found)
        m_joinedAtMs = m_now;
    m_associated = true;
    m_network = found;
    m_linkState = IntOf(LinkState::Associated);
}

std::optional<std::uint64_t> CardModel::AssociatedForMs() const
{
    if (!m_associated)
        return std::nullopt;
    return m_now - m_joinedAtMs;
}

void CardModel::Leave(std::int32_t code)
{
    m_associated = false;
    m_linkState = code;
    if (code != IntOf(LinkState::Lost))
        m_network.reset();
}

std::uint32_t CardModel::ConnectStatus() const
{
    if (m_associated)
        return WordOf(ConnectStatus::Connected);
    // Searching while a survey runs counts as scanning; otherwise the card is simply not connected.
    return WordOf(Surveying() ? ConnectStatus::Scanning : ConnectStatus::Disconnected);
}

std::optional<std::size_t> CardModel::CurrentNetwork() const
{
    return m_associated ? m_network : std::nullopt;
}

MacAddress CardModel::Bssid() const
{
    if (m_network && (m_associated || m_linkState == IntOf(LinkState::Lost)))
        return m_environment.Network(*m_network).bssid;
    return MacAddress{};
}

std::string CardModel::Ssid() const
{
    if (m_associated && m_network)
        return m_environment.Network(*m_network).ssid;
    return m_settings.ssid;
}

int CardModel::Rssi() const
{
    if (!m_associated || !m_network)
        return kNoSignalDbm;
    return m_environment.RssiAt(*m_network, m_now);
}

// At -70 dBm the result is 2 * 25 = 50.
std::uint8_t CardModel::LinkQuality() const
{
    if (!m_associated)
        return 0;
    // Quality follows the signal: nothing at -95 dBm, full at -45 dBm and above.
    return static_cast<std::uint8_t>(std::clamp(2 * (Rssi() + 95), 0, 100));
}

// The slowest of three limits wins: the scenario's speed, the fastest desired rate and the fastest
// rate the network offers. With 11000, 5500 and 11000 kbit/s the result is 5500 * 10 = 55000. An
// empty rate list sets no limit.
std::uint32_t CardModel::LinkSpeed() const
{
    if (!m_associated || !m_network)
        return 0;
    const ScenarioNetwork& network = m_environment.Network(*m_network);
    std::uint32_t kbps = m_scenario.association.linkSpeedKbps;
    const std::uint32_t wanted = HighestRateKbps(m_settings.desiredRates.data(), m_settings.desiredRates.size());
    const std::uint32_t offered = HighestRateKbps(network.rates.data(), network.rates.size());
    if (wanted != 0)
        kbps = std::min(kbps, wanted);
    if (offered != 0)
        kbps = std::min(kbps, offered);
    return kbps * 10;
}

std::uint32_t CardModel::FrequencyKhz() const
{
    if (m_associated && m_network)
        return NetworkFrequencyKhz(m_environment.Network(*m_network));
    return ChannelFrequencyKhz(m_settings.channel);
}

void CardModel::JoinSsid(std::string ssid)
{
    m_settings.ssid = std::move(ssid);
    Associate();
}

void CardModel::Disassociate()
{
    Leave(IntOf(LinkState::Idle));
}

void CardModel::SetInfrastructureMode(std::uint32_t mode)
{
    m_settings.infrastructureMode = mode;
    Associate();
}

void CardModel::SetRadio(bool on)
{
    m_settings.radioOn = on;
    if (!on) {
        // A survey cannot outlive the radio, and its earlier results go too. Associate then turns
        // the radio state into idle or a new search.
        m_surveyDueMs.reset();
        m_survey.clear();
    }
    Associate();
}

void CardModel::StartSurvey()
{
    if (m_surveyDueMs)
        return;
    m_surveyDueMs = m_now + m_scenario.card.surveyMs;
    m_surveyStartedMs = m_now;
    if (m_scenario.card.surveyMs == 0)
        CompleteSurvey();
}

void CardModel::CompleteSurvey()
{
    m_surveyDueMs.reset();
    m_lastSurveyMs = m_now - m_surveyStartedMs;
    m_survey.clear();
    if (!m_inserted || !m_settings.radioOn)
        return;
    for (std::size_t i = 0; i < m_environment.Count(); ++i)
        m_survey.push_back({i, m_environment.RssiAt(i, m_now)});
}

} // namespace driver
