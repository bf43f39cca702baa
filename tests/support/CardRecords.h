// The card's records as a driver writes them, for tests that script a card's answers or check what the
// adapter sent: the SSID, configuration, access-point and survey records, field by field at the offsets
// of platform/ndis/RecordOffsets.h.
#pragma once

#include "tests/support/ScriptedMiniport.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// An SSID record whose length word says length; the bytes follow, cut or padded with zeros to the field.
Bytes SsidRecord(std::uint32_t length, std::string_view bytes);
// An SSID record of the name's own length (up to the field's 32 bytes).
Bytes SsidRecord(std::string_view ssid);

// A configuration record on the given frequency, beacon period 100.
Bytes ConfigurationRecord(std::uint32_t frequencyKhz);

// An access-point record carrying the access point's mode (1 mixed, 2 802.11g, else 802.11b).
Bytes ApInfoRecord(std::uint32_t mode);

// One network of a survey as the driver describes it.
struct SurveyNetwork {
    std::string ssid;
    std::array<std::uint8_t, 6> bssid{};
    std::uint32_t privacy = 0;
    std::int32_t rssi = -50;
    std::uint32_t frequency = 2437000;
    std::uint32_t mode = 1; // infrastructure
    std::array<std::uint8_t, 8> rates{};
};

// The survey list: the count, then a record per network (at most 32); the count may claim more.
Bytes SurveyList(const std::vector<SurveyNetwork>& networks, std::uint32_t count);
Bytes SurveyList(const std::vector<SurveyNetwork>& networks);

// Scripts a card connected to "HomeNet" (BSSID 00-0A-1B-2C-3D-4E, channel 6, 11 Mbps, -60 dBm, quality 80,
// link state 0), an infrastructure station with MAC 00-11-22-33-44-55.
void AnswerConnectedCard(ScriptedMiniport& card);

} // namespace test
