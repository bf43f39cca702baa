// Where the fields of the OIDs' records sit (the records' lengths are in Oids.h). The adapter builds and
// reads these records and the simulated card answers them, both naming every field from here.
#pragma once

#include "platform/ndis/Oids.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ndis {

// ---- Register and EEPROM requests: byte 0 the operation ---------------------------------------------
constexpr std::uint8_t REGISTER_WRITE = 0;
constexpr std::uint8_t REGISTER_READ = 1;
// MAC register request: operation, 3 pad, u32 address, u32 value.
constexpr std::size_t MCR_ADDRESS_AT = 4;
constexpr std::size_t MCR_VALUE_AT = 8;
// Auxiliary register request: address, 3 pad, u32 value.
constexpr std::size_t AUX_VALUE_AT = 4;
// EEPROM request: operation, target (the EEPROM's size or one word), word index, pad, u16 data.
constexpr std::uint8_t EEPROM_TARGET_SIZE = 0;
constexpr std::uint8_t EEPROM_TARGET_WORD = 1;
constexpr std::size_t EEPROM_DATA_AT = 4;

// ---- Count blocks (COUNT_BLOCK_LENGTH bytes): u32 unused, then three u32 counters ----------------------
constexpr std::size_t COUNT_BLOCK_COUNTERS_AT = 4;
constexpr std::size_t COUNT_BLOCK_COUNTER_COUNT = 3;
constexpr std::size_t CountBlockCounterAt(std::size_t counter)
{
    return COUNT_BLOCK_COUNTERS_AT + 4 * counter;
}
static_assert(CountBlockCounterAt(COUNT_BLOCK_COUNTER_COUNT) == COUNT_BLOCK_LENGTH);

// ---- SSID record (SSID_RECORD_LENGTH bytes): u32 length, then SSID_MAX_LENGTH bytes ---------------------
constexpr std::size_t SSID_LENGTH_AT = 0;
constexpr std::size_t SSID_BYTES_AT = 4;

// ---- Access-point record (AP_INFO_LENGTH bytes): five u32 ---------------------------------------------
constexpr std::size_t AP_INFO_ROLE_AT = 0;
constexpr std::size_t AP_INFO_MODE_AT = 4;
constexpr std::size_t AP_INFO_CHANNEL_AT = 8;
constexpr std::size_t AP_INFO_BEACON_AT = 12;
constexpr std::size_t AP_INFO_STATIONS_AT = 16;
static_assert(AP_INFO_STATIONS_AT + 4 == AP_INFO_LENGTH);

// ---- Station figures (STATION_FIGURES_LENGTH bytes): four u32 --------------------------------------------
// The first word says which of the others the driver knows; a figure whose bit is clear reads 0 and means
// nothing.
constexpr std::size_t STATION_KNOWN_AT = 0;
constexpr std::size_t STATION_RECEIVE_RATE_AT = 4; // the rate of the last frame received, units of 100 bit/s
constexpr std::size_t STATION_BEACONS_LOST_AT = 8; // beacons of the access point missed since association
constexpr std::size_t STATION_SECONDS_AT = 12;     // seconds since the station associated
static_assert(STATION_SECONDS_AT + 4 == STATION_FIGURES_LENGTH);
enum StationKnown : std::uint32_t {
    STATION_KNOWS_RECEIVE_RATE = 0x1,
    STATION_KNOWS_BEACONS_LOST = 0x2,
    STATION_KNOWS_SECONDS = 0x4,
};
// OID_PRIV_SURVEY_DURATION's answer before any survey has ended, or when the one that ran was not timed.
constexpr std::uint32_t SURVEY_DURATION_NONE = 0xFFFFFFFF;
// The word a card answers for a survey that took ms (nothing: none timed); a longer one than the word holds
// reads as the longest it can.
constexpr std::uint32_t SurveyDurationWord(const std::optional<std::uint64_t>& ms)
{
    return ms ? static_cast<std::uint32_t>(*ms < SURVEY_DURATION_NONE ? *ms : SURVEY_DURATION_NONE - 1)
              : SURVEY_DURATION_NONE;
}

// ---- NDIS_802_11_CONFIGURATION (CONFIGURATION_LENGTH bytes) -----------------------------------------
// u32 length, u32 beacon period, u32 ATIM window, u32 frequency in kHz, then the frequency-hopping
// record, which starts with its own u32 length.
constexpr std::size_t CONFIG_BEACON_AT = 4;
constexpr std::size_t CONFIG_ATIM_AT = 8;
constexpr std::size_t CONFIG_FREQUENCY_AT = 12;
constexpr std::size_t CONFIG_HOPPING_AT = 16;
constexpr std::uint32_t CONFIG_HOPPING_LENGTH = 16;

// ---- NDIS_WLAN_BSSID, one record of the survey list (BSSID_RECORD_LENGTH bytes) -------------------------
// u32 length, 6-byte BSSID, 2 pad (the first the security, where the card tells it), the SSID record,
// u32 privacy, s32 RSSI in dBm, u32 network type, the configuration record, u32 infrastructure mode, then
// RATE_LIST_LENGTH rate codes.
constexpr std::size_t BSS_MAC_AT = 4;
constexpr std::size_t BSS_SECURITY_AT = 10; // the first pad byte: a BssSecurity bit set, 0 when not told
constexpr std::size_t BSS_SSID_AT = 12;     // an SSID record: SSID_LENGTH_AT and SSID_BYTES_AT from here
constexpr std::size_t BSS_PRIVACY_AT = 48;
constexpr std::size_t BSS_RSSI_AT = 52;
constexpr std::size_t BSS_NETWORK_TYPE_AT = 56;
constexpr std::size_t BSS_CONFIGURATION_AT = 60; // a configuration record: the CONFIG_ offsets from here
constexpr std::size_t BSS_INFRASTRUCTURE_AT = 92;
constexpr std::size_t BSS_RATES_AT = 96;
static_assert(BSS_SSID_AT + SSID_RECORD_LENGTH == BSS_PRIVACY_AT);
static_assert(BSS_CONFIGURATION_AT + CONFIGURATION_LENGTH == BSS_INFRASTRUCTURE_AT);
static_assert(BSS_RATES_AT + RATE_LIST_LENGTH == BSSID_RECORD_LENGTH);
static_assert(BSS_SECURITY_AT == BSS_MAC_AT + MAC_ADDRESS_LENGTH && BSS_SECURITY_AT < BSS_SSID_AT);

// The bits of the byte at BSS_SECURITY_AT, as the kernel's card reads them from a network's RSN and WPA
// elements. The simulated card leaves the byte 0: it tells nothing beyond the privacy bit.
enum BssSecurity : std::uint8_t {
    BSS_SECURITY_TOLD = 0x01,  // the card read the network's elements; without it no other bit is set
    BSS_SECURITY_WEP = 0x02,   // the privacy bit without an RSN or WPA element
    BSS_SECURITY_WPA1 = 0x04,  // a WPA element (vendor 00-50-F2, type 1)
    BSS_SECURITY_WPA2 = 0x08,  // an RSN element with a PSK or 802.1X key management, or one not named here
    BSS_SECURITY_WPA3 = 0x10,  // an RSN element with SAE, SAE with extended keys, or 802.1X Suite B
    BSS_SECURITY_OWE = 0x20,   // an RSN element with opportunistic wireless encryption
    BSS_SECURITY_8021X = 0x40, // 802.1X key management in either element (else a key shared beforehand)
};

// ---- List of survey records (BSSID_LIST_LENGTH bytes): u32 count, then the records ---------------------
constexpr std::size_t BSSID_LIST_RECORDS_AT = 4;
constexpr std::size_t BssidRecordAt(std::size_t record)
{
    return BSSID_LIST_RECORDS_AT + BSSID_RECORD_LENGTH * record;
}

// ---- NDIS_802_11_STATISTICS (STATISTICS_LENGTH bytes) -------------------------------------------------
// u32 length, 4 pad, then twelve u64 counters.
constexpr std::size_t STATISTICS_COUNTERS_AT = 8;
constexpr std::size_t STATISTICS_COUNTER_COUNT = 12;
constexpr std::size_t StatisticsCounterAt(std::size_t counter)
{
    return STATISTICS_COUNTERS_AT + 8 * counter;
}

// ---- Key block (KEY_BLOCK_LENGTH bytes): 16 key bytes, then the mode (0 write, 1 read back) -------
constexpr std::size_t KEY_DATA_LENGTH = 16;
constexpr std::size_t KEY_MODE_AT = KEY_DATA_LENGTH;

// ---- Indexed records: a request of zeros after the index, with this marker, selects a record to read ---
constexpr std::size_t INDEXED_READ_MARKER_AT = 9;
constexpr std::uint8_t INDEXED_READ_MARKER = 0xFF;

// ---- Frame block (FRAME_BLOCK_LENGTH bytes): the two control words after the data -------------------
constexpr std::size_t FRAME_WORD2_AT = 2352;
constexpr std::size_t FRAME_WORD1_AT = 2356;

} // namespace ndis
