// A scenario describes what the simulated card finds around it: the bindings the driver host offers, the
// card itself, the networks in range, the association it starts with, the traffic it carries and the
// events that happen to it over time. Scenarios are JSON files; a default one is built in
// (DefaultScenario.cpp shows every field). Only "bindings" is required:
//
//   seed         number: the signal drift's randomness
//   bindings     [{name, wireless}]: the first wireless binding is the card's
//   card         {mac "00-0A-1B-2C-3D-4E", ip "192.168.1.23", driver_version [major, minor(, build,
//                revision)], eeprom_bytes (even, 2..512), eeprom [words], bbcr [bytes], mcr [{address,
//                value}], device_name "WLN1:", survey_ms}
//   networks     [{ssid (at most 32 bytes of code page 1252), bssid, channel 1..14 or frequency_khz (the
//                DS frequency the card reports, any 32-bit number; exactly one of the two), rssi dBm,
//                privacy, mode "infrastructure" | "adhoc", rates [codes of 500 kbit/s, bit 7 basic]}]
//   association  {ssid, link_speed_kbps}: the network the card joins when the store names none
//   traffic      {tx_bytes_per_s, rx_bytes_per_s, tx_frames_per_s, rx_frames_per_s, tx_error_rate,
//                rx_error_rate}: carried while associated; error rates are shares 0..1
//   events       [{at_ms, type, ...}] after the card's start: link_drop, link_restore, rssi_change
//                {rssi, bssid (default: the associated network)}, link_state {code}, card_removal,
//                card_insertion
#pragma once

#include "platform/base/Result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

using MacAddress = std::array<std::uint8_t, 6>;

struct ScenarioBinding {
    std::string name;
    bool wireless = false;
};

struct ScenarioRegister {
    std::uint32_t address = 0;
    std::uint32_t value = 0;
};

struct ScenarioCard {
    MacAddress mac{};
    std::string ip; // dotted IPv4 address reported for the card's interface
    std::uint16_t versionMajor = 0;
    std::uint16_t versionMinor = 0;
    std::uint16_t versionBuild = 0;
    std::uint16_t versionRevision = 0;
    std::uint32_t eepromBytes = 256;
    std::vector<std::uint16_t> eeprom; // initial words from index 0; the rest reads as erased (0xFFFF)
    std::vector<std::uint8_t> bbcr;    // initial baseband registers from index 0; the rest are 0
    std::vector<ScenarioRegister> mcr; // initial MAC registers; the rest are 0
    std::string deviceName = "WLN1:";
    std::uint32_t surveyMs = 2000; // how long a site survey takes
};

enum class NetworkMode { Infrastructure, AdHoc };

struct ScenarioNetwork {
    std::string ssid; // raw 8-bit bytes, at most 32
    MacAddress bssid{};
    int channel = 1;                           // 0 when the network is given by its frequency
    std::optional<std::uint32_t> frequencyKhz; // a DS frequency of its own, instead of the channel's
    int rssi = -60;                            // mean signal strength in dBm
    bool privacy = false;
    NetworkMode mode = NetworkMode::Infrastructure;
    std::vector<std::uint8_t> rates; // rate codes, bit 7 marks a basic rate; at most 8
};

struct ScenarioAssociation {
    std::string ssid;
    std::uint32_t linkSpeedKbps = 11000;
};

struct ScenarioTraffic {
    std::uint64_t txBytesPerSecond = 0;
    std::uint64_t rxBytesPerSecond = 0;
    std::uint64_t txFramesPerSecond = 0;
    std::uint64_t rxFramesPerSecond = 0;
    double txErrorRate = 0.0; // share of the frames sent that fail, 0 to 1
    double rxErrorRate = 0.0; // share of the frames received with errors, 0 to 1
};

enum class EventType { LinkDrop, LinkRestore, RssiChange, LinkStateCode, CardRemoval, CardInsertion };

struct ScenarioEvent {
    std::uint64_t atMs = 0;
    EventType type = EventType::LinkDrop;
    std::optional<MacAddress> bssid; // RssiChange: which network (default: the associated one)
    int rssi = 0;                    // RssiChange: the new mean in dBm
    int code = 0;                    // LinkStateCode: the driver's link state code
};

struct Scenario {
    std::uint64_t seed = 1;
    std::vector<ScenarioBinding> bindings;
    ScenarioCard card;
    std::vector<ScenarioNetwork> networks;
    ScenarioAssociation association;
    ScenarioTraffic traffic;
    std::vector<ScenarioEvent> events; // in time order

    // The binding the card serves: the first wireless one.
    const ScenarioBinding* CardBinding() const;
};

// Limits a scenario is checked against.
constexpr std::size_t kMaxBindings = 16;
constexpr std::size_t kMaxNetworks = 256;
constexpr std::size_t kMaxEvents = 4096;
constexpr std::size_t kMaxSsidBytes = 32;
constexpr std::size_t kMaxRates = 8;
constexpr std::size_t kMaxBindingNameLength = 63;
constexpr std::uint32_t kMaxEepromBytes = 512;
constexpr std::size_t kBasebandRegisterCount = 128;
constexpr std::uint32_t kLastMacRegister = 0x4FC;

// A scenario's error has the file name (or "<built-in>" / "<text>") as its input, the JSON path of the
// offending value as its place ("/networks/2/channel"), and the field with what is wrong with it as its
// problem ("field 'channel' must be between 1 and 14").

// Parses scenario text (ScenarioParser.cpp); fileName only names the source in error messages.
base::Result<Scenario> ParseScenario(std::string_view text, std::string_view fileName);
// Reads and parses a scenario file.
base::Result<Scenario> LoadScenarioFile(const std::string& path);
// The scenario built into the programs. The tests hold it to parsing; a failure here is a defect of the build.
std::string_view DefaultScenarioText();
base::Result<Scenario> DefaultScenario();

// "00-0A-1B-2C-3D-4E" (or with ':'), two hexadecimal digits per byte.
std::optional<MacAddress> ParseMacAddress(std::string_view text);

} // namespace driver
