// Every OID that crosses the protocol driver: the standard ones by their NDIS names, the card driver's
// private ones by what they carry. The adapter, the client library, both cards and the tests all name OIDs
// through these constants; the table below gives each one's kinds, its fixed buffer length and what its
// buffer holds (the values inside it are in CardValues.h, where its fields sit in RecordOffsets.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ndis {

// ---- Standard OIDs ---------------------------------------------------------------------------------
constexpr std::uint32_t OID_GEN_LINK_SPEED = 0x00010107;
constexpr std::uint32_t OID_GEN_MAXIMUM_TOTAL_SIZE = 0x00010111;
// ConnectStatus counts from 0 for connected, so the word is no truth value, and a zeroed buffer
// left by a failed query would read as connected.
constexpr std::uint32_t OID_GEN_MEDIA_CONNECT_STATUS = 0x00010114;
// A word of 0x00020005 reads as major 2, minor 5.
constexpr std::uint32_t OID_GEN_VENDOR_DRIVER_VERSION = 0x00010116;
// This and the next three counts are 32 bits wide. Subtracting two readings as unsigned 32-bit
// values stays right across one wrap: 0x00000010 less 0xFFFFFFF0 gives 0x20.
constexpr std::uint32_t OID_GEN_XMIT_OK = 0x00020101;
constexpr std::uint32_t OID_GEN_RCV_OK = 0x00020102;
constexpr std::uint32_t OID_GEN_XMIT_ERROR = 0x00020103;
constexpr std::uint32_t OID_GEN_RCV_ERROR = 0x00020104;
constexpr std::uint32_t OID_802_3_CURRENT_ADDRESS = 0x01010102;
// Adapters other than 802.11 ones do not answer this, so a failed query need not mean a broken
// adapter.
constexpr std::uint32_t OID_802_11_NETWORK_TYPE_IN_USE = 0x0D010204;

// ---- The card driver's private OIDs: link status --------------------------------------------------
constexpr std::uint32_t OID_PRIV_BSSID = 0xFFA0C001;
// The length word is the only end mark: an SSID of 32 bytes fills its field and leaves no room for
// a terminating zero.
constexpr std::uint32_t OID_PRIV_SSID = 0xFFA0C002;
// Signed, so the word has to be read as a 32-bit int: -60 dBm travels as 0xFFFFFFC4.
constexpr std::uint32_t OID_PRIV_RSSI = 0xFFA0C006;
constexpr std::uint32_t OID_PRIV_SUPPORTED_RATES = 0xFFA0C00E;
// The four 802.11b rates fill the list as 2, 4, 11, 22, 0, 0, 0, 0; the first zero ends the used
// part.
constexpr std::uint32_t OID_PRIV_DESIRED_RATES = 0xFFA0C00F;
// Only the low byte carries the quality, so mask the word before comparing it with 255.
constexpr std::uint32_t OID_PRIV_LINK_QUALITY = 0xFFA0C503;
// Codes outside LinkState can arrive too, so code that switches on the answer needs a default
// case.
constexpr std::uint32_t OID_PRIV_LINK_STATE = 0xFFA0C50A;
constexpr std::uint32_t OID_PRIV_AP_INFO = 0xFFA0C512;

// ---- Site survey and association ---------------------------------------------------------------------
constexpr std::uint32_t OID_PRIV_INFRASTRUCTURE_MODE = 0xFFA0C008;
// The roles are 1 and 2; a word of 0 names neither.
constexpr std::uint32_t OID_PRIV_DEVICE_ROLE = 0xFFA0C511;
constexpr std::uint32_t OID_PRIV_DISASSOCIATE = 0xFFA0C014;
// The table lists this as Set, so IsQueryKind gives false even though the kernel's card also
// answers a query of it.
constexpr std::uint32_t OID_PRIV_BSSID_LIST_SCAN = 0xFFA0C019;
constexpr std::uint32_t OID_PRIV_BSSID_LIST = 0xFFA0C016;
constexpr std::uint32_t OID_PRIV_AUTH_MODE = 0xFFA0C017;
constexpr std::uint32_t OID_PRIV_WEP_STATUS = 0xFFA0C01A;
// WEP is switched here but its state is read through OID_PRIV_WEP_STATUS, and the codes differ:
// Disable is 1, while WEP that is off reads back as 1 with a key or 2 without one.
constexpr std::uint32_t OID_PRIV_WEP_SWITCH = 0xFFA0C01C;
// The mode byte sits at offset 16, right after the key bytes, and its zero value means write, so a
// zeroed block asks for a write.
constexpr std::uint32_t OID_PRIV_KEY_BLOCK = 0xFFA0C507;
constexpr std::uint32_t OID_PRIV_INDEXED_RECORD = 0xFFA0C505;
constexpr std::uint32_t OID_PRIV_OPTION_FLAGS = 0xFFA0C504;

// ---- Radio and configuration --------------------------------------------------------------------------
constexpr std::uint32_t OID_PRIV_RADIO_SWITCH = 0xFFA0C516;
// The frequency field is in kHz, the unit of ChannelFrequencyKhz: channel 6 is 2437000.
constexpr std::uint32_t OID_PRIV_CONFIGURATION = 0xFFA0C010;
// The word differs from the stored "PowerMode" index: index 1 goes through POWER_MODE_OF_INDEX to
// MaximumSaving, which travels as 2.
constexpr std::uint32_t OID_PRIV_POWER_MODE = 0xFFA0C015;
constexpr std::uint32_t OID_PRIV_PREAMBLE_TYPE = 0xFFA0C502;
constexpr std::uint32_t OID_PRIV_FRAG_THRESHOLD = 0xFFA0C009;
constexpr std::uint32_t OID_PRIV_RTS_THRESHOLD = 0xFFA0C00A;
constexpr std::uint32_t OID_PRIV_ENVIRONMENT = 0xFFA0C50B;
// The setting -1 travels as 0xFFFFFFFF, so read the answer as signed.
constexpr std::uint32_t OID_PRIV_RX_ANTENNA = 0xFFA0C00C;
constexpr std::uint32_t OID_PRIV_SETTING_WORD_QUERY = 0xFFA0C50C;
// Set only; OID_PRIV_SETTING_WORD_QUERY is a separate code that can only be queried.
constexpr std::uint32_t OID_PRIV_SETTING_WORD = 0xFFA0C50D;
constexpr std::uint32_t OID_PRIV_OPTION_WORD = 0xFFA0C510;

// ---- Statistics and diagnostics ------------------------------------------------------------------------
constexpr std::uint32_t OID_PRIV_STATUS_WORD = 0xFFA0C000;
constexpr std::uint32_t OID_PRIV_STATISTICS = 0xFFA0C011;
// The byte totals are 64 bits wide, unlike the 32-bit frame counts of the standard OIDs, so their
// buffers take 8 bytes.
constexpr std::uint32_t OID_PRIV_BYTES_SENT = 0xFFA0C508;
constexpr std::uint32_t OID_PRIV_BYTES_RECEIVED = 0xFFA0C509;
constexpr std::uint32_t OID_PRIV_INFO_BLOCK = 0xFFA0C50F;
constexpr std::uint32_t OID_PRIV_MCR = 0xFFA0C801;
constexpr std::uint32_t OID_PRIV_BBCR = 0xFFA0C802;
constexpr std::uint32_t OID_PRIV_EEPROM = 0xFFA0C803;
// This request begins with the address and has no op byte, unlike those of MCR, BBCR and EEPROM,
// so their layouts are not interchangeable.
constexpr std::uint32_t OID_PRIV_AUX_REGISTER = 0xFFA0C804;
constexpr std::uint32_t OID_PRIV_RX_ERROR_COUNTS = 0xFFA0C805;
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_A = 0xFFA0C806;
constexpr std::uint32_t OID_PRIV_FRAME_BLOCK = 0xFFA0C807;
constexpr std::uint32_t OID_PRIV_DIAG_RESULT = 0xFFA0C808;
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_D = 0xFFA0C809;
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_C = 0xFFA0C80A;
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_B = 0xFFA0C80B;
constexpr std::uint32_t OID_PRIV_DIAG_COUNTS = 0xFFA0C80D;
constexpr std::uint32_t OID_PRIV_DIAG_PARAMETERS = 0xFFA0C80E;
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_F = 0xFFA0C901;
constexpr std::uint32_t OID_PRIV_DIAG_COMMAND_E = 0xFFA0C906;

// ---- Figures a monitor reads beyond the card's own set (both cards answer them) -----------------------
constexpr std::uint32_t OID_PRIV_STATION_FIGURES = 0xFFA0CA01;
// Test for 0xFFFFFFFF before using the answer as a time; it means that no survey has run yet.
constexpr std::uint32_t OID_PRIV_SURVEY_DURATION = 0xFFA0CA02;

// ---- Fixed buffer lengths used in more than one place -----------------------------------------------
constexpr std::size_t MAC_ADDRESS_LENGTH = 6;
// The client library's own address query on adapter open offers 8 bytes, more than the 6 the adapter asks.
constexpr std::size_t OPEN_ADDRESS_QUERY_LENGTH = 8;
constexpr std::size_t SSID_MAX_LENGTH = 32;
// A 4-byte length word and SSID_MAX_LENGTH bytes: 4 + 32 = 36.
constexpr std::size_t SSID_RECORD_LENGTH = 36;
constexpr std::size_t RATE_LIST_LENGTH = 8;
constexpr std::size_t AP_INFO_LENGTH = 20;
constexpr std::size_t BSSID_RECORD_LENGTH = 104;
constexpr std::size_t BSSID_LIST_MAX_RECORDS = 32;
// 4 + 32 × 104 = 3332 bytes. Record i starts at 4 + 104 × i, so a reader must not follow a count
// beyond 32.
constexpr std::size_t BSSID_LIST_LENGTH = 4 + BSSID_LIST_MAX_RECORDS * BSSID_RECORD_LENGTH;
constexpr std::size_t COUNTER64_LENGTH = 8;
constexpr std::size_t BBCR_REQUEST_LENGTH = 3;
// One op byte and three zero bytes put the address at offset 4 and the value at 8, each on a
// 4-byte boundary.
constexpr std::size_t MCR_REQUEST_LENGTH = 12;
constexpr std::size_t AUX_REQUEST_LENGTH = 8;
// Four single bytes, then the 16-bit data at offset 4.
constexpr std::size_t EEPROM_REQUEST_LENGTH = 6;
// Four words, the first unused, so the three counters lie at offsets 4, 8 and 12.
constexpr std::size_t COUNT_BLOCK_LENGTH = 16;
constexpr std::size_t WORD_PAIR_LENGTH = 8;
constexpr std::size_t KEY_BLOCK_LENGTH = 17;
constexpr std::size_t INDEXED_RECORD_LENGTH = 48;
// Four 32-bit words and 16 bytes of FH data: 4 × 4 + 16 = 32.
constexpr std::size_t CONFIGURATION_LENGTH = 32;
// 4 + 4 + 12 × 8 = 104. The padding after the length word puts the first counter at offset 8, so
// each of the twelve is aligned to 8 bytes.
constexpr std::size_t STATISTICS_LENGTH = 104;
// 4 length bytes + 2348 data bytes + two words of 4 = 2360. The data area keeps its full size
// whatever the length word says, so the trailing words stay at 2352 and 2356.
constexpr std::size_t FRAME_BLOCK_LENGTH = 2360;
constexpr std::size_t FRAME_BLOCK_MAX_DATA = 2348;
constexpr std::size_t INFO_BLOCK_LENGTH = 724;
constexpr std::size_t DIAG_RESULT_LENGTH = 48;
constexpr std::size_t STATION_FIGURES_LENGTH = 16;

// ---- The table ------------------------------------------------------------------------------------------
enum class OidKind : std::uint8_t {
    // The values are bits, 1 for query and 2 for set, so QuerySet is their sum and the two tests
    // below need only a mask.
    Query = 1,    // only queried
    Set = 2,      // only set
    QuerySet = 3, // queried and set (a select-then-read OID is set, then queried into the same buffer)
};

// Query (1) and QuerySet (3) have bit 0 set; Set (2) does not.
constexpr bool IsQueryKind(OidKind k)
{
    return (static_cast<unsigned>(k) & 1U) != 0;
}
// Set (2) and QuerySet (3) have bit 1 set; Query (1) does not.
constexpr bool IsSetKind(OidKind k)
{
    return (static_cast<unsigned>(k) & 2U) != 0;
}

// All members are plain constants, the comment a string literal, so the table can be built and
// searched at compile time.
struct OidInfo {
    std::uint32_t oid;
    OidKind kind;
    std::uint32_t length; // the fixed buffer length in bytes; 0 for a command without data
    const char* comment;
};

// Every OID needs its own entry here, or FindOid returns null for it. The order of entries is
// free, since lookups scan the whole table.
inline constexpr OidInfo OID_TABLE[] = {
    {OID_GEN_LINK_SPEED, OidKind::Query, 4, "u32 link speed in units of 100 bit/s"},
    {OID_GEN_MAXIMUM_TOTAL_SIZE, OidKind::Query, 4, "u32 largest frame; the client library asks it on open"},
    {OID_GEN_MEDIA_CONNECT_STATUS, OidKind::Query, 4, "u32 ConnectStatus: connected, disconnected or scanning"},
    {OID_GEN_VENDOR_DRIVER_VERSION, OidKind::Query, 4, "u32 major in the upper 16 bits, minor in the lower"},
    {OID_GEN_XMIT_OK, OidKind::Query, 4, "u32 frames sent without error"},
    {OID_GEN_RCV_OK, OidKind::Query, 4, "u32 frames received without error"},
    {OID_GEN_XMIT_ERROR, OidKind::Query, 4, "u32 frames not sent because of errors"},
    {OID_GEN_RCV_ERROR, OidKind::Query, 4, "u32 frames received with errors"},
    {OID_802_3_CURRENT_ADDRESS, OidKind::Query, MAC_ADDRESS_LENGTH, "MAC address, first byte first (open asks with 8)"},
    {OID_802_11_NETWORK_TYPE_IN_USE, OidKind::Query, 4, "u32 NetworkType; answered only by 802.11 adapters"},

    {OID_PRIV_BSSID, OidKind::Query, MAC_ADDRESS_LENGTH, "BSSID of the association, first byte first"},
    {OID_PRIV_SSID, OidKind::QuerySet, SSID_RECORD_LENGTH, "u32 SSID length 0..32, then 32 SSID bytes"},
    {OID_PRIV_RSSI, OidKind::Query, 4, "s32 received signal strength in dBm"},
    {OID_PRIV_SUPPORTED_RATES, OidKind::Query, RATE_LIST_LENGTH, "rate codes in 500 kbit/s, one per byte, unused 0"},
    {OID_PRIV_DESIRED_RATES, OidKind::QuerySet, RATE_LIST_LENGTH, "rate codes in 500 kbit/s, one per byte, unused 0"},
    {OID_PRIV_LINK_QUALITY, OidKind::Query, 4, "link quality 0..255 in the low byte"},
    {OID_PRIV_LINK_STATE, OidKind::Query, 4, "s32 LinkState code"},
    {OID_PRIV_AP_INFO, OidKind::Query, AP_INFO_LENGTH,
     "access-point record: role, AccessPointMode, channel, beacon period, stations"},

    {OID_PRIV_INFRASTRUCTURE_MODE, OidKind::QuerySet, 4, "u32 InfrastructureMode: ad hoc or infrastructure"},
    {OID_PRIV_DEVICE_ROLE, OidKind::QuerySet, 4, "u32 DeviceRole: station or access point"},
    {OID_PRIV_DISASSOCIATE, OidKind::Set, 0, "command without data"},
    {OID_PRIV_BSSID_LIST_SCAN, OidKind::Set, 0,
     "command without data: starts a site survey; the kernel's card also answers a u32 query, 1 while it runs"},
    {OID_PRIV_BSSID_LIST, OidKind::Query, BSSID_LIST_LENGTH, "u32 count, then 32 records of 104 bytes"},
    {OID_PRIV_AUTH_MODE, OidKind::QuerySet, 4, "u32 AuthMode: open, shared key or either"},
    {OID_PRIV_WEP_STATUS, OidKind::Query, 4, "u32 WepStatus: enabled, or off with or without a key"},
    {OID_PRIV_WEP_SWITCH, OidKind::Set, 4, "u32 WepSwitch: enable or disable WEP"},
    {OID_PRIV_KEY_BLOCK, OidKind::QuerySet, KEY_BLOCK_LENGTH,
     "16 key bytes, then the KeyMode byte: write or read back"},
    {OID_PRIV_INDEXED_RECORD, OidKind::QuerySet, INDEXED_RECORD_LENGTH, "record; to read: u32 index, 0xFF at byte 9"},
    {OID_PRIV_OPTION_FLAGS, OidKind::QuerySet, WORD_PAIR_LENGTH, "two u32 flags, each 0 or 1"},

    {OID_PRIV_RADIO_SWITCH, OidKind::Set, 4,
     "u32 RadioSwitch: on or off; the kernel's card also answers a query of it"},
    {OID_PRIV_CONFIGURATION, OidKind::QuerySet, CONFIGURATION_LENGTH,
     "NDIS_802_11_CONFIGURATION: length, beacon, ATIM, frequency kHz, 16 bytes FH"},
    {OID_PRIV_POWER_MODE, OidKind::QuerySet, 4, "u32 PowerMode: off, fast or maximum saving"},
    {OID_PRIV_PREAMBLE_TYPE, OidKind::QuerySet, 4, "u32 preamble type"},
    {OID_PRIV_FRAG_THRESHOLD, OidKind::QuerySet, 4, "u32 fragmentation threshold in bytes"},
    {OID_PRIV_RTS_THRESHOLD, OidKind::QuerySet, 4, "u32 RTS threshold in bytes"},
    {OID_PRIV_ENVIRONMENT, OidKind::QuerySet, 4, "u32 environment condition, bit 0"},
    {OID_PRIV_RX_ANTENNA, OidKind::QuerySet, 4, "s32 receive antenna 0, 1 or -1"},
    {OID_PRIV_SETTING_WORD_QUERY, OidKind::Query, 4, "u32 driver word"},
    {OID_PRIV_SETTING_WORD, OidKind::Set, 4, "u32 driver word"},
    {OID_PRIV_OPTION_WORD, OidKind::Set, 4, "u32 driver word"},

    {OID_PRIV_STATUS_WORD, OidKind::Query, 4, "u32 driver status word"},
    {OID_PRIV_STATISTICS, OidKind::Query, STATISTICS_LENGTH,
     "NDIS_802_11_STATISTICS: u32 length, 4 pad, twelve u64 802.11 counters"},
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
    // At most one entry can match, because the assertion below rejects duplicates.
    for (const OidInfo& info : OID_TABLE)
        if (info.oid == oid)
            return &info;
    // Callers have to test for null before reading the kind or length of a code that came from
    // outside the table.
    return nullptr;
}

namespace detail {
// Each entry is compared with the whole table, itself included, so a unique OID is seen exactly
// once; one entered twice is seen twice and gives false.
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
// Evaluated while compiling, so a code copied into a second entry stops the build and costs
// nothing at run time.
static_assert(detail::OidsAreUnique(), "an OID appears twice in the table");

} // namespace ndis
