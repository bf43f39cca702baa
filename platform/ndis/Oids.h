// Every OID that crosses the protocol driver: the standard ones by their NDIS names, the card driver's
// private ones by what they carry. The adapter, the client library, the simulated card and the tests all
// name OIDs through these constants; the table below gives each one's kinds and its fixed buffer length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ndis {

// ---- Standard OIDs ---------------------------------------------------------------------------------
constexpr std::uint32_t OID_GEN_LINK_SPEED = 0x00010107;             // link speed, units of 100 bit/s
constexpr std::uint32_t OID_GEN_MAXIMUM_TOTAL_SIZE = 0x00010111;     // largest frame; asked on adapter open
constexpr std::uint32_t OID_GEN_MEDIA_CONNECT_STATUS = 0x00010114;   // 0 connected, 1 disconnected, 2 scanning
constexpr std::uint32_t OID_GEN_VENDOR_DRIVER_VERSION = 0x00010116;  // major << 16 | minor
constexpr std::uint32_t OID_GEN_XMIT_OK = 0x00020101;                // frames sent without error
constexpr std::uint32_t OID_GEN_RCV_OK = 0x00020102;                 // frames received without error
constexpr std::uint32_t OID_GEN_XMIT_ERROR = 0x00020103;             // frames not sent because of errors
constexpr std::uint32_t OID_GEN_RCV_ERROR = 0x00020104;              // frames received with errors
constexpr std::uint32_t OID_802_3_CURRENT_ADDRESS = 0x01010102;      // the card's MAC address
constexpr std::uint32_t OID_802_11_NETWORK_TYPE_IN_USE = 0x0D010204; // answered only by 802.11 adapters

// ---- The card driver's private OIDs: link status --------------------------------------------------
constexpr std::uint32_t OID_PRIV_BSSID = 0xFFA0C001;           // BSSID of the association, first byte first
constexpr std::uint32_t OID_PRIV_SSID = 0xFFA0C002;            // u32 length (0..32), then 32 SSID bytes
constexpr std::uint32_t OID_PRIV_RSSI = 0xFFA0C006;            // s32 received signal strength in dBm
constexpr std::uint32_t OID_PRIV_SUPPORTED_RATES = 0xFFA0C00E; // 8 rate codes (500 kbit/s), unused 0
constexpr std::uint32_t OID_PRIV_DESIRED_RATES = 0xFFA0C00F;   // 8 rate codes (500 kbit/s), unused 0
constexpr std::uint32_t OID_PRIV_LINK_QUALITY = 0xFFA0C503;    // quality 0..255 in the low byte
constexpr std::uint32_t OID_PRIV_LINK_STATE = 0xFFA0C50A;      // s32 link state code (1: scanning)
constexpr std::uint32_t OID_PRIV_AP_INFO = 0xFFA0C512;         // 20-byte record; u32 at 4: 1 mixed, 2 11g

// ---- Site survey and association ---------------------------------------------------------------------
constexpr std::uint32_t OID_PRIV_INFRASTRUCTURE_MODE = 0xFFA0C008; // 0 ad hoc, 1 infrastructure
constexpr std::uint32_t OID_PRIV_DEVICE_ROLE = 0xFFA0C511;         // 1 station, 2 access point
constexpr std::uint32_t OID_PRIV_DISASSOCIATE = 0xFFA0C014;        // command, no data
constexpr std::uint32_t OID_PRIV_BSSID_LIST_SCAN = 0xFFA0C019;     // command, no data: starts a survey
constexpr std::uint32_t OID_PRIV_BSSID_LIST = 0xFFA0C016;          // u32 count, 32 records of 104 bytes
constexpr std::uint32_t OID_PRIV_AUTH_MODE = 0xFFA0C017;           // authentication mode 0, 1 or 2
constexpr std::uint32_t OID_PRIV_WEP_STATUS = 0xFFA0C01A;          // 0 WEP enabled; 1, 2 not enabled
constexpr std::uint32_t OID_PRIV_WEP_SWITCH = 0xFFA0C01C;          // 0 enable, 1 disable
constexpr std::uint32_t OID_PRIV_KEY_BLOCK = 0xFFA0C507;           // 16 key bytes, then a mode byte
constexpr std::uint32_t OID_PRIV_INDEXED_RECORD = 0xFFA0C505;      // u32 index, 0xFF at byte 9 to read
constexpr std::uint32_t OID_PRIV_OPTION_FLAGS = 0xFFA0C504;        // two u32 flags, each 0 or 1

// ---- Radio and configuration --------------------------------------------------------------------------
constexpr std::uint32_t OID_PRIV_RADIO_SWITCH = 0xFFA0C516;       // 1 on, 0 off
constexpr std::uint32_t OID_PRIV_CONFIGURATION = 0xFFA0C010;      // NDIS_802_11_CONFIGURATION, 32 bytes
constexpr std::uint32_t OID_PRIV_POWER_MODE = 0xFFA0C015;         // 0 off, 2 maximum saving, 1 fast
constexpr std::uint32_t OID_PRIV_PREAMBLE_TYPE = 0xFFA0C502;      // preamble type, passed through
constexpr std::uint32_t OID_PRIV_FRAG_THRESHOLD = 0xFFA0C009;     // fragmentation threshold in bytes
constexpr std::uint32_t OID_PRIV_RTS_THRESHOLD = 0xFFA0C00A;      // RTS threshold in bytes
constexpr std::uint32_t OID_PRIV_ENVIRONMENT = 0xFFA0C50B;        // environment condition, bit 0 used
constexpr std::uint32_t OID_PRIV_RX_ANTENNA = 0xFFA0C00C;         // 0, 1 or -1 (diversity)
constexpr std::uint32_t OID_PRIV_SETTING_WORD_QUERY = 0xFFA0C50C; // a driver word, read back
constexpr std::uint32_t OID_PRIV_SETTING_WORD = 0xFFA0C50D;       // a driver word, written
constexpr std::uint32_t OID_PRIV_OPTION_WORD = 0xFFA0C510;        // a driver word, written

// ---- Statistics and diagnostics ------------------------------------------------------------------------
constexpr std::uint32_t OID_PRIV_STATUS_WORD = 0xFFA0C000;     // a driver status word
constexpr std::uint32_t OID_PRIV_STATISTICS = 0xFFA0C011;      // NDIS_802_11_STATISTICS, 104 bytes
constexpr std::uint32_t OID_PRIV_BYTES_SENT = 0xFFA0C508;      // u64 bytes sent
constexpr std::uint32_t OID_PRIV_BYTES_RECEIVED = 0xFFA0C509;  // u64 bytes received
constexpr std::uint32_t OID_PRIV_INFO_BLOCK = 0xFFA0C50F;      // 724-byte driver information block
constexpr std::uint32_t OID_PRIV_MCR = 0xFFA0C801;             // op, 3 zero, u32 address, u32 value
constexpr std::uint32_t OID_PRIV_BBCR = 0xFFA0C802;            // op, register index, value
constexpr std::uint32_t OID_PRIV_EEPROM = 0xFFA0C803;          // op, target, index, 0, u16 data
constexpr std::uint32_t OID_PRIV_AUX_REGISTER = 0xFFA0C804;    // address, 3 zero, u32 value
constexpr std::uint32_t OID_PRIV_RX_ERROR_COUNTS = 0xFFA0C805; // u32 unused, three u32 counters
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_A = 0xFFA0C806;  // command, no data
constexpr std::uint32_t OID_PRIV_FRAME_BLOCK = 0xFFA0C807;     // u32 length, 2348 data, two u32 words
constexpr std::uint32_t OID_PRIV_DIAG_RESULT = 0xFFA0C808;     // 48-byte result block
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_D = 0xFFA0C809;  // command, no data
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_C = 0xFFA0C80A;  // command, no data
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_B = 0xFFA0C80B;  // command, no data
constexpr std::uint32_t OID_PRIV_DIAG_COUNTS = 0xFFA0C80D;     // u32 unused, three u32 counters
constexpr std::uint32_t OID_PRIV_DIAG_PARAMETERS = 0xFFA0C80E; // two u32 parameters
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_F = 0xFFA0C901;  // command, no data
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_E = 0xFFA0C906;  // command, no data

// ---- Figures a monitor reads beyond the card's own set (both cards answer them) -----------------------
constexpr std::uint32_t OID_PRIV_STATION_FIGURES = 0xFFA0CA01; // known-bits, receive rate, beacons lost, time
constexpr std::uint32_t OID_PRIV_SURVEY_DURATION = 0xFFA0CA02; // u32 ms of the last survey, 0xFFFFFFFF none

// ---- Fixed buffer lengths used in more than one place -----------------------------------------------
constexpr std::size_t MAC_ADDRESS_LENGTH = 6;
// The client library's own address query on adapter open offers 8 bytes, more than the 6 the adapter asks.
constexpr std::size_t OPEN_ADDRESS_QUERY_LENGTH = 8;
constexpr std::size_t SSID_MAX_LENGTH = 32;
constexpr std::size_t SSID_RECORD_LENGTH = 36;
constexpr std::size_t RATE_LIST_LENGTH = 8;
constexpr std::size_t AP_INFO_LENGTH = 20;
constexpr std::size_t BSSID_RECORD_LENGTH = 104;
constexpr std::size_t BSSID_LIST_MAX_RECORDS = 32;
constexpr std::size_t BSSID_LIST_LENGTH = 4 + BSSID_LIST_MAX_RECORDS * BSSID_RECORD_LENGTH;
constexpr std::size_t COUNTER64_LENGTH = 8;
constexpr std::size_t BBCR_REQUEST_LENGTH = 3;
constexpr std::size_t MCR_REQUEST_LENGTH = 12;
constexpr std::size_t AUX_REQUEST_LENGTH = 8;
constexpr std::size_t EEPROM_REQUEST_LENGTH = 6;
constexpr std::size_t COUNT_BLOCK_LENGTH = 16;
constexpr std::size_t WORD_PAIR_LENGTH = 8;
constexpr std::size_t KEY_BLOCK_LENGTH = 17;
constexpr std::size_t INDEXED_RECORD_LENGTH = 48;
constexpr std::size_t CONFIGURATION_LENGTH = 32;
constexpr std::size_t STATISTICS_LENGTH = 104;
constexpr std::size_t FRAME_BLOCK_LENGTH = 2360;
constexpr std::size_t FRAME_BLOCK_MAX_DATA = 2348;
constexpr std::size_t INFO_BLOCK_LENGTH = 724;
constexpr std::size_t DIAG_RESULT_LENGTH = 48;
constexpr std::size_t STATION_FIGURES_LENGTH = 16;

// ---- The table ------------------------------------------------------------------------------------------
enum class OidKind : std::uint8_t {
    Query = 1,    // only queried
    Set = 2,      // only set
    QuerySet = 3, // queried and set (a select-then-read OID is set, then queried into the same buffer)
};

constexpr bool IsQueryKind(OidKind k)
{
    return (static_cast<unsigned>(k) & 1U) != 0;
}
constexpr bool IsSetKind(OidKind k)
{
    return (static_cast<unsigned>(k) & 2U) != 0;
}

struct OidInfo {
    std::uint32_t oid;
    OidKind kind;
    std::uint32_t length; // the fixed buffer length in bytes; 0 for a command without data
    const char* comment;
};

inline constexpr OidInfo OID_TABLE[] = {
    {OID_GEN_LINK_SPEED, OidKind::Query, 4, "u32 link speed in units of 100 bit/s"},
    {OID_GEN_MAXIMUM_TOTAL_SIZE, OidKind::Query, 4, "u32 largest frame; the client library asks it on open"},
    {OID_GEN_MEDIA_CONNECT_STATUS, OidKind::Query, 4, "u32 0 connected, 1 disconnected, 2 scanning"},
    {OID_GEN_VENDOR_DRIVER_VERSION, OidKind::Query, 4, "u32 major in the upper 16 bits, minor in the lower"},
    {OID_GEN_XMIT_OK, OidKind::Query, 4, "u32 frames sent without error"},
    {OID_GEN_RCV_OK, OidKind::Query, 4, "u32 frames received without error"},
    {OID_GEN_XMIT_ERROR, OidKind::Query, 4, "u32 frames not sent because of errors"},
    {OID_GEN_RCV_ERROR, OidKind::Query, 4, "u32 frames received with errors"},
    {OID_802_3_CURRENT_ADDRESS, OidKind::Query, MAC_ADDRESS_LENGTH, "MAC address, first byte first (open asks with 8)"},
    {OID_802_11_NETWORK_TYPE_IN_USE, OidKind::Query, 4, "u32 network type; success marks an 802.11 adapter"},

    {OID_PRIV_BSSID, OidKind::Query, MAC_ADDRESS_LENGTH, "BSSID of the association, first byte first"},
    {OID_PRIV_SSID, OidKind::QuerySet, SSID_RECORD_LENGTH, "u32 SSID length 0..32, then 32 SSID bytes"},
    {OID_PRIV_RSSI, OidKind::Query, 4, "s32 received signal strength in dBm"},
    {OID_PRIV_SUPPORTED_RATES, OidKind::Query, RATE_LIST_LENGTH, "rate codes in 500 kbit/s, one per byte, unused 0"},
    {OID_PRIV_DESIRED_RATES, OidKind::QuerySet, RATE_LIST_LENGTH, "rate codes in 500 kbit/s, one per byte, unused 0"},
    {OID_PRIV_LINK_QUALITY, OidKind::Query, 4, "link quality in the low byte"},
    {OID_PRIV_LINK_STATE, OidKind::Query, 4, "s32 link state code; 1 is scanning"},
    {OID_PRIV_AP_INFO, OidKind::Query, AP_INFO_LENGTH, "access-point record; u32 at 4: 1 mixed, 2 11g, else 11b"},

    {OID_PRIV_INFRASTRUCTURE_MODE, OidKind::QuerySet, 4, "u32 0 ad hoc, 1 infrastructure"},
    {OID_PRIV_DEVICE_ROLE, OidKind::QuerySet, 4, "u32 1 station, 2 access point"},
    {OID_PRIV_DISASSOCIATE, OidKind::Set, 0, "command without data"},
    {OID_PRIV_BSSID_LIST_SCAN, OidKind::Set, 0, "command without data: starts a site survey"},
    {OID_PRIV_BSSID_LIST, OidKind::Query, BSSID_LIST_LENGTH, "u32 count, then 32 records of 104 bytes"},
    {OID_PRIV_AUTH_MODE, OidKind::QuerySet, 4, "u32 authentication mode 0, 1 or 2"},
    {OID_PRIV_WEP_STATUS, OidKind::Query, 4, "u32 0 WEP enabled, 1 or 2 not enabled"},
    {OID_PRIV_WEP_SWITCH, OidKind::Set, 4, "u32 0 enable WEP, 1 disable"},
    {OID_PRIV_KEY_BLOCK, OidKind::QuerySet, KEY_BLOCK_LENGTH, "16 key bytes, then the mode byte 0 or 1"},
    {OID_PRIV_INDEXED_RECORD, OidKind::QuerySet, INDEXED_RECORD_LENGTH, "record; to read: u32 index, 0xFF at byte 9"},
    {OID_PRIV_OPTION_FLAGS, OidKind::QuerySet, WORD_PAIR_LENGTH, "two u32 flags, each 0 or 1"},

    {OID_PRIV_RADIO_SWITCH, OidKind::Set, 4, "u32 1 radio on, 0 off"},
    {OID_PRIV_CONFIGURATION, OidKind::QuerySet, CONFIGURATION_LENGTH,
     "length, beacon, ATIM, frequency kHz, 16 bytes FH"},
    {OID_PRIV_POWER_MODE, OidKind::QuerySet, 4, "u32 0 off, 2 maximum saving, 1 fast"},
    {OID_PRIV_PREAMBLE_TYPE, OidKind::QuerySet, 4, "u32 preamble type"},
    {OID_PRIV_FRAG_THRESHOLD, OidKind::QuerySet, 4, "u32 fragmentation threshold in bytes"},
    {OID_PRIV_RTS_THRESHOLD, OidKind::QuerySet, 4, "u32 RTS threshold in bytes"},
    {OID_PRIV_ENVIRONMENT, OidKind::QuerySet, 4, "u32 environment condition, bit 0"},
    {OID_PRIV_RX_ANTENNA, OidKind::QuerySet, 4, "s32 receive antenna 0, 1 or -1"},
    {OID_PRIV_SETTING_WORD_QUERY, OidKind::Query, 4, "u32 driver word"},
    {OID_PRIV_SETTING_WORD, OidKind::Set, 4, "u32 driver word"},
    {OID_PRIV_OPTION_WORD, OidKind::Set, 4, "u32 driver word"},

    {OID_PRIV_STATUS_WORD, OidKind::Query, 4, "u32 driver status word"},
    {OID_PRIV_STATISTICS, OidKind::Query, STATISTICS_LENGTH, "u32 length, 4 pad, twelve u64 802.11 counters"},
    {OID_PRIV_BYTES_SENT, OidKind::Query, COUNTER64_LENGTH, "u64 bytes sent"},
    {OID_PRIV_BYTES_RECEIVED, OidKind::Query, COUNTER64_LENGTH, "u64 bytes received"},
    {OID_PRIV_INFO_BLOCK, OidKind::Query, INFO_BLOCK_LENGTH, "driver information block"},
    {OID_PRIV_MCR, OidKind::QuerySet, MCR_REQUEST_LENGTH, "op (1 read), 3 zero, u32 address, u32 value"},
    {OID_PRIV_BBCR, OidKind::QuerySet, BBCR_REQUEST_LENGTH, "op (1 read), register index, value"},
    {OID_PRIV_EEPROM, OidKind::QuerySet, EEPROM_REQUEST_LENGTH,
     "op (1 read), target (1 word, 0 size), index, 0, u16 data"},
    {OID_PRIV_AUX_REGISTER, OidKind::QuerySet, AUX_REQUEST_LENGTH, "address, 3 zero, u32 value"},
    {OID_PRIV_RX_ERROR_COUNTS, OidKind::Query, COUNT_BLOCK_LENGTH, "u32 unused, three u32 receive counters"},
    {OID_PRIV_DIAG_COMMAND_A, OidKind::Set, 0, "diagnostic command without data"},
    {OID_PRIV_FRAME_BLOCK, OidKind::Set, FRAME_BLOCK_LENGTH, "u32 length, 2348 data bytes, u32 at 2352, u32 at 2356"},
    {OID_PRIV_DIAG_RESULT, OidKind::Query, DIAG_RESULT_LENGTH, "diagnostic result block"},
    {OID_PRIV_DIAG_COMMAND_D, OidKind::Set, 0, "diagnostic command without data"},
    {OID_PRIV_DIAG_COMMAND_C, OidKind::Set, 0, "diagnostic command without data"},
    {OID_PRIV_DIAG_COMMAND_B, OidKind::Set, 0, "diagnostic command without data"},
    {OID_PRIV_DIAG_COUNTS, OidKind::Query, COUNT_BLOCK_LENGTH, "u32 unused, three u32 counters"},
    {OID_PRIV_DIAG_PARAMETERS, OidKind::Set, WORD_PAIR_LENGTH, "two u32 parameters"},
    {OID_PRIV_DIAG_COMMAND_F, OidKind::Set, 0, "diagnostic command without data"},
    {OID_PRIV_DIAG_COMMAND_E, OidKind::Set, 0, "diagnostic command without data"},

    {OID_PRIV_STATION_FIGURES, OidKind::Query, STATION_FIGURES_LENGTH,
     "u32 known bits, u32 receive rate (100 bit/s), u32 beacons lost, u32 seconds associated"},
    {OID_PRIV_SURVEY_DURATION, OidKind::Query, 4, "u32 milliseconds the last survey took; 0xFFFFFFFF before one"},
};

// The table's entry for oid, or null for an OID this system never sends.
constexpr const OidInfo* FindOid(std::uint32_t oid)
{
    for (const OidInfo& info : OID_TABLE)
        if (info.oid == oid)
            return &info;
    return nullptr;
}

namespace detail {
constexpr bool OidsAreUnique()
{
    for (const OidInfo& a : OID_TABLE) {
        int seen = 0;
        for (const OidInfo& b : OID_TABLE)
            seen += a.oid == b.oid ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
} // namespace detail
static_assert(detail::OidsAreUnique(), "an OID appears twice in the table");

} // namespace ndis
