// The scenario file's parser: each section of the document read by its own step, through the JSON field
// reader, into a Scenario; the first fault ends the reading.
#include "driver/card/JsonFieldReader.h"
#include "driver/card/Scenario.h"
#include "platform/pcandis4/BindingList.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace driver {

namespace {

using Json = nlohmann::json;

// A scenario is a small hand-written file; anything far larger is a mistake, not a scenario.
constexpr std::size_t kMaxScenarioBytes = 1024 * 1024;
constexpr std::uint64_t kMaxRatePerSecond = 1000000000;
constexpr std::uint64_t kMaxEventTimeMs = 1000ULL * 60 * 60 * 24 * 365;

bool IsIpv4(std::string_view text)
{
    int parts = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t digits = 0;
        unsigned value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        ++parts;
        if (i == text.size())
            break;
        if (text[i] != '.' || parts == 4)
            return false;
        ++i;
    }
    return parts == 4;
}

// The card carries SSIDs as 8-bit code page 1252 bytes; the scenario writes them as ordinary text.
bool ToCardText(const std::string& utf8, std::string& bytes)
{
    const CString wide = CString::FromUtf8(utf8);
    bytes = win::Utf16ToCp1252(wide);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return win::Cp1252ToUtf16(std::span<const std::uint8_t>(raw, bytes.size())) == wide;
}

class ScenarioParser {
public:
    explicit ScenarioParser(std::string_view fileName) : m_reader(fileName) {}

    base::Result<Scenario> Parse(const Json& root)
    {
        const bool ok = m_reader.CheckObject(root, "", "(document)",
                                             {"seed", "bindings", "card", "networks", "association", "traffic",
                                              "events"}) &&
            ReadSeed(root) && ReadBindings(root) && ReadCard(root) && ReadNetworks(root) && ReadAssociation(root) &&
            ReadTraffic(root) && ReadEvents(root);
        if (!ok)
            return m_reader.error();
        return std::move(m_scenario);
    }

    base::Result<Scenario> SyntaxError(const std::string& what)
    {
        m_reader.Fail("", "(document)", what);
        return m_reader.error();
    }

private:
    bool ReadSeed(const Json& root) { return m_reader.Unsigned(root, "", "seed", 0, UINT64_MAX, m_scenario.seed); }

    bool ReadBindings(const Json& root)
    {
        if (!root.contains("bindings"))
            return m_reader.Fail("/bindings", "bindings", "is required");
        const Json& list = root.at("bindings");
        if (!m_reader.CheckArray(list, "/bindings", "bindings", kMaxBindings))
            return false;
        if (list.empty())
            return m_reader.Fail("/bindings", "bindings", "must name at least one binding");
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ScenarioBinding binding;
            if (!ReadBinding(list[i], JsonFieldReader::Child("/bindings", i), binding))
                return false;
            std::string key = binding.name;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (!seen.insert(key).second)
                return m_reader.Fail(JsonFieldReader::Child(JsonFieldReader::Child("/bindings", i), "name"), "name",
                                     "names a binding twice");
            m_scenario.bindings.push_back(std::move(binding));
        }
        std::vector<std::string_view> names;
        for (const ScenarioBinding& binding : m_scenario.bindings)
            names.push_back(binding.name);
        if (const std::size_t bytes = pcandis4::BindingListBytes(names); bytes > pcandis4::kBindingListBytes)
            return m_reader.Fail("/bindings", "bindings",
                                 "take " + std::to_string(bytes) + " bytes in the binding list, more than the " +
                                     std::to_string(pcandis4::kBindingListBytes) +
                                     " the utility reads: use fewer or shorter names");
        return true;
    }

    bool ReadBinding(const Json& item, const std::string& place, ScenarioBinding& binding)
    {
        if (!m_reader.CheckObject(item, place, "bindings", {"name", "wireless"}) ||
            !m_reader.Text(item, place, "name", kMaxBindingNameLength, binding.name, true) ||
            !m_reader.Boolean(item, place, "wireless", binding.wireless, true))
            return false;
        const bool printable = std::all_of(binding.name.begin(), binding.name.end(),
                                           [](unsigned char c) { return c > 0x20 && c < 0x7F && c != '\\'; });
        if (binding.name.empty() || !printable)
            return m_reader.Fail(JsonFieldReader::Child(place, "name"), "name",
                                 "must be 1 to 63 printable characters without blanks or '\\'");
        return true;
    }

    bool ReadCard(const Json& root)
    {
        if (!root.contains("card"))
            return true;
        const Json& card = root.at("card");
        const std::string place = "/card";
        ScenarioCard& out = m_scenario.card;
        if (!m_reader.CheckObject(card, place, "card",
                                  {"mac", "ip", "driver_version", "eeprom_bytes", "eeprom", "bbcr", "mcr",
                                   "device_name", "survey_ms"}) ||
            !m_reader.Mac(card, place, "mac", out.mac) || !ReadIp(card, place) || !ReadVersion(card, place) ||
            !ReadEeprom(card, place) || !ReadBbcr(card, place) || !ReadMcr(card, place) ||
            !m_reader.Text(card, place, "device_name", 15, out.deviceName))
            return false;
        if (out.deviceName.empty())
            return m_reader.Fail(place + "/device_name", "device_name", "must not be empty");
        std::uint64_t surveyMs = out.surveyMs;
        if (!m_reader.Unsigned(card, place, "survey_ms", 0, 60000, surveyMs))
            return false;
        out.surveyMs = static_cast<std::uint32_t>(surveyMs);
        return true;
    }

    bool ReadIp(const Json& card, const std::string& place)
    {
        if (!m_reader.Text(card, place, "ip", 15, m_scenario.card.ip))
            return false;
        if (!m_scenario.card.ip.empty() && !IsIpv4(m_scenario.card.ip))
            return m_reader.Fail(place + "/ip", "ip", "must be a dotted IPv4 address such as \"192.168.1.23\"");
        return true;
    }

    bool ReadVersion(const Json& card, const std::string& place)
    {
        const Json* list = m_reader.List(card, place, "driver_version", 4);
        if (!list)
            return !m_reader.failed();
        const std::string here = place + "/driver_version";
        if (list->size() != 2 && list->size() != 4)
            return m_reader.Fail(here, "driver_version", "must hold [major, minor] or [major, minor, build, revision]");
        std::uint16_t* parts[] = {&m_scenario.card.versionMajor, &m_scenario.card.versionMinor,
                                  &m_scenario.card.versionBuild, &m_scenario.card.versionRevision};
        return m_reader.EachUnsigned(*list, here, "driver_version", 0, 65535, [&parts](std::size_t i, std::uint64_t v) {
            *parts[i] = static_cast<std::uint16_t>(v);
            return true;
        });
    }

    bool ReadEeprom(const Json& card, const std::string& place)
    {
        std::uint64_t bytes = m_scenario.card.eepromBytes;
        if (!m_reader.Unsigned(card, place, "eeprom_bytes", 2, kMaxEepromBytes, bytes))
            return false;
        if (bytes % 2 != 0)
            return m_reader.Fail(place + "/eeprom_bytes", "eeprom_bytes",
                                 "must be even (the EEPROM holds 16-bit words)");
        m_scenario.card.eepromBytes = static_cast<std::uint32_t>(bytes);
        const Json* list = m_reader.List(card, place, "eeprom", bytes / 2);
        if (!list)
            return !m_reader.failed();
        return m_reader.EachUnsigned(*list, place + "/eeprom", "eeprom", 0, 0xFFFF,
                                     [this](std::size_t, std::uint64_t v) {
                                         m_scenario.card.eeprom.push_back(static_cast<std::uint16_t>(v));
                                         return true;
                                     });
    }

    bool ReadBbcr(const Json& card, const std::string& place)
    {
        const Json* list = m_reader.List(card, place, "bbcr", kBasebandRegisterCount);
        if (!list)
            return !m_reader.failed();
        return m_reader.EachUnsigned(*list, place + "/bbcr", "bbcr", 0, 0xFF, [this](std::size_t, std::uint64_t v) {
            m_scenario.card.bbcr.push_back(static_cast<std::uint8_t>(v));
            return true;
        });
    }

    bool ReadMcr(const Json& card, const std::string& place)
    {
        const Json* list = m_reader.List(card, place, "mcr", kLastMacRegister / 4 + 1);
        if (!list)
            return !m_reader.failed();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string item = JsonFieldReader::Child(place + "/mcr", i);
            const Json& entry = (*list)[i];
            std::uint64_t address = 0;
            std::uint64_t value = 0;
            if (!m_reader.CheckObject(entry, item, "mcr", {"address", "value"}) ||
                !m_reader.Unsigned(entry, item, "address", 0, kLastMacRegister, address, true) ||
                !m_reader.Unsigned(entry, item, "value", 0, 0xFFFFFFFF, value, true))
                return false;
            if (address % 4 != 0)
                return m_reader.Fail(item + "/address", "address", "must be a multiple of 4");
            m_scenario.card.mcr.push_back({static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(value)});
        }
        return true;
    }

    bool ReadNetworks(const Json& root)
    {
        if (!root.contains("networks"))
            return true;
        const Json& list = root.at("networks");
        if (!m_reader.CheckArray(list, "/networks", "networks", kMaxNetworks))
            return false;
        std::set<MacAddress> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string place = JsonFieldReader::Child("/networks", i);
            ScenarioNetwork network;
            if (!ReadNetwork(list[i], place, network))
                return false;
            if (!seen.insert(network.bssid).second)
                return m_reader.Fail(place + "/bssid", "bssid", "names a network twice");
            m_scenario.networks.push_back(std::move(network));
        }
        return true;
    }

    bool ReadNetwork(const Json& item, const std::string& place, ScenarioNetwork& network)
    {
        std::int64_t rssi = network.rssi;
        if (!m_reader.CheckObject(item, place, "networks",
                                  {"ssid", "bssid", "channel", "frequency_khz", "rssi", "privacy", "mode", "rates"}) ||
            !ReadSsid(item, place, network.ssid, true) || !m_reader.Mac(item, place, "bssid", network.bssid, true) ||
            !ReadChannel(item, place, network) || !m_reader.Signed(item, place, "rssi", -120, 0, rssi) ||
            !m_reader.Boolean(item, place, "privacy", network.privacy) || !ReadMode(item, place, network.mode) ||
            !ReadRates(item, place, network.rates))
            return false;
        network.rssi = static_cast<int>(rssi);
        return true;
    }

    // A network sits on a channel, or, as a real driver may report one, on a DS frequency that no channel
    // of the card has.
    bool ReadChannel(const Json& item, const std::string& place, ScenarioNetwork& network)
    {
        if (item.contains("channel") == item.contains("frequency_khz"))
            return m_reader.Fail(place + "/channel", "channel", "give either channel or frequency_khz, exactly one");
        if (item.contains("frequency_khz")) {
            std::uint64_t khz = 0;
            if (!m_reader.Unsigned(item, place, "frequency_khz", 0, 0xFFFFFFFF, khz, true))
                return false;
            network.channel = 0;
            network.frequencyKhz = static_cast<std::uint32_t>(khz);
            return true;
        }
        std::int64_t channel = 0;
        if (!m_reader.Signed(item, place, "channel", 1, 14, channel, true))
            return false;
        network.channel = static_cast<int>(channel);
        return true;
    }

    bool ReadSsid(const Json& item, const std::string& place, std::string& ssid, bool required)
    {
        std::string text;
        if (!m_reader.Text(item, place, "ssid", 1024, text, required))
            return false;
        if (!ToCardText(text, ssid))
            return m_reader.Fail(place + "/ssid", "ssid", "must be text of code page 1252");
        if (ssid.size() > kMaxSsidBytes)
            return m_reader.Fail(place + "/ssid", "ssid", "must be at most 32 bytes long");
        return true;
    }

    bool ReadMode(const Json& item, const std::string& place, NetworkMode& mode)
    {
        std::string text = "infrastructure";
        if (!m_reader.Text(item, place, "mode", 32, text))
            return false;
        if (text == "infrastructure")
            mode = NetworkMode::Infrastructure;
        else if (text == "adhoc")
            mode = NetworkMode::AdHoc;
        else
            return m_reader.Fail(place + "/mode", "mode", "must be \"infrastructure\" or \"adhoc\"");
        return true;
    }

    bool ReadRates(const Json& item, const std::string& place, std::vector<std::uint8_t>& rates)
    {
        // 1, 2, 5.5 and 11 Mbps, all basic.
        rates = {0x82, 0x84, 0x8B, 0x96};
        const Json* list = m_reader.List(item, place, "rates", kMaxRates);
        if (!list)
            return !m_reader.failed();
        const std::string here = place + "/rates";
        rates.clear();
        return m_reader.EachUnsigned(*list, here, "rates", 1, 0xFF, [&](std::size_t i, std::uint64_t v) {
            if ((v & 0x7F) == 0)
                return m_reader.Fail(JsonFieldReader::Child(here, i), "rates", "must name a rate (0x80 alone is none)");
            rates.push_back(static_cast<std::uint8_t>(v));
            return true;
        });
    }

    bool ReadAssociation(const Json& root)
    {
        if (!root.contains("association"))
            return true;
        const Json& item = root.at("association");
        const std::string place = "/association";
        std::uint64_t speed = m_scenario.association.linkSpeedKbps;
        if (!m_reader.CheckObject(item, place, "association", {"ssid", "link_speed_kbps"}) ||
            !ReadSsid(item, place, m_scenario.association.ssid, false) ||
            !m_reader.Unsigned(item, place, "link_speed_kbps", 0, 400000, speed))
            return false;
        m_scenario.association.linkSpeedKbps = static_cast<std::uint32_t>(speed);
        return true;
    }

    bool ReadTraffic(const Json& root)
    {
        if (!root.contains("traffic"))
            return true;
        const Json& item = root.at("traffic");
        const std::string place = "/traffic";
        ScenarioTraffic& t = m_scenario.traffic;
        return m_reader.CheckObject(item, place, "traffic",
                                    {"tx_bytes_per_s", "rx_bytes_per_s", "tx_frames_per_s", "rx_frames_per_s",
                                     "tx_error_rate", "rx_error_rate"}) &&
            m_reader.Unsigned(item, place, "tx_bytes_per_s", 0, kMaxRatePerSecond, t.txBytesPerSecond) &&
            m_reader.Unsigned(item, place, "rx_bytes_per_s", 0, kMaxRatePerSecond, t.rxBytesPerSecond) &&
            m_reader.Unsigned(item, place, "tx_frames_per_s", 0, kMaxRatePerSecond, t.txFramesPerSecond) &&
            m_reader.Unsigned(item, place, "rx_frames_per_s", 0, kMaxRatePerSecond, t.rxFramesPerSecond) &&
            m_reader.Number(item, place, "tx_error_rate", 0.0, 1.0, t.txErrorRate) &&
            m_reader.Number(item, place, "rx_error_rate", 0.0, 1.0, t.rxErrorRate);
    }

    bool ReadEvents(const Json& root)
    {
        if (!root.contains("events"))
            return true;
        const Json& list = root.at("events");
        if (!m_reader.CheckArray(list, "/events", "events", kMaxEvents))
            return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            ScenarioEvent event;
            if (!ReadEvent(list[i], JsonFieldReader::Child("/events", i), event))
                return false;
            m_scenario.events.push_back(event);
        }
        std::stable_sort(m_scenario.events.begin(), m_scenario.events.end(),
                         [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.atMs < b.atMs; });
        return true;
    }

    bool ReadEvent(const Json& item, const std::string& place, ScenarioEvent& event)
    {
        std::string type;
        if (!m_reader.CheckObject(item, place, "events", {"at_ms", "type", "bssid", "rssi", "code"}) ||
            !m_reader.Unsigned(item, place, "at_ms", 0, kMaxEventTimeMs, event.atMs, true) ||
            !m_reader.Text(item, place, "type", 32, type, true))
            return false;
        static const std::pair<std::string_view, EventType> kTypes[] = {{"link_drop", EventType::LinkDrop},
                                                                        {"link_restore", EventType::LinkRestore},
                                                                        {"rssi_change", EventType::RssiChange},
                                                                        {"link_state", EventType::LinkStateCode},
                                                                        {"card_removal", EventType::CardRemoval},
                                                                        {"card_insertion", EventType::CardInsertion}};
        const auto* found = std::find_if(std::begin(kTypes), std::end(kTypes),
                                         [&](const auto& entry) { return entry.first == type; });
        if (found == std::end(kTypes))
            return m_reader.Fail(place + "/type", "type",
                                 "must be one of link_drop, link_restore, rssi_change, link_state, card_removal, "
                                 "card_insertion");
        event.type = found->second;
        return ReadEventParameters(item, place, event);
    }

    bool ReadEventParameters(const Json& item, const std::string& place, ScenarioEvent& event)
    {
        const bool wantsRssi = event.type == EventType::RssiChange;
        const bool wantsCode = event.type == EventType::LinkStateCode;
        for (std::string_view name : {"bssid", "rssi", "code"}) {
            const bool allowed = (name == "code") ? wantsCode : wantsRssi;
            if (item.contains(name) && !allowed)
                return m_reader.Fail(JsonFieldReader::Child(place, name), name, "does not belong to this event type");
        }
        if (wantsCode) {
            std::int64_t code = 0;
            if (!m_reader.Signed(item, place, "code", 0, 255, code, true))
                return false;
            event.code = static_cast<int>(code);
        }
        if (wantsRssi)
            return ReadRssiChange(item, place, event);
        return true;
    }

    bool ReadRssiChange(const Json& item, const std::string& place, ScenarioEvent& event)
    {
        std::int64_t rssi = 0;
        if (!m_reader.Signed(item, place, "rssi", -120, 0, rssi, true))
            return false;
        event.rssi = static_cast<int>(rssi);
        if (!item.contains("bssid"))
            return true;
        MacAddress bssid{};
        if (!m_reader.Mac(item, place, "bssid", bssid))
            return false;
        const bool known = std::any_of(m_scenario.networks.begin(), m_scenario.networks.end(),
                                       [&](const ScenarioNetwork& n) { return n.bssid == bssid; });
        if (!known)
            return m_reader.Fail(place + "/bssid", "bssid", "names no network of the scenario");
        event.bssid = bssid;
        return true;
    }

    JsonFieldReader m_reader;
    Scenario m_scenario;
};

} // namespace

base::Result<Scenario> ParseScenario(std::string_view text, std::string_view fileName)
{
    ScenarioParser parser(fileName);
    if (text.size() > kMaxScenarioBytes)
        return parser.SyntaxError("the file is larger than 1 MiB");
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        const auto* syntax = dynamic_cast<const Json::parse_error*>(&e);
        return parser.SyntaxError(
            "is not valid JSON" +
            (syntax ? " (syntax error at byte " + std::to_string(syntax->byte) + ")" : std::string()));
    }
    return parser.Parse(root);
}

base::Result<Scenario> LoadScenarioFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        JsonFieldReader reader(path);
        reader.Fail("", "(file)", "cannot be opened");
        return reader.error();
    }
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScenarioBytes)
            break;
    }
    return ParseScenario(text, path);
}

base::Result<Scenario> DefaultScenario()
{
    return ParseScenario(DefaultScenarioText(), "<built-in>");
}

} // namespace driver
