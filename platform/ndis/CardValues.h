// The values inside the OIDs' answers (Oids.h names the OIDs, RecordOffsets.h where the fields sit): what
// each code of a word means. The adapter, the pages, the front ends and both cards name a value from here.
#pragma once

#include <cstdint>
#include <type_traits>

namespace ndis {

// The word an enumerated value travels as, and the int an adapter operation gives it back as.
template <class Value>
requires std::is_enum_v<Value>
constexpr std::uint32_t WordOf(Value value)
{
    return static_cast<std::uint32_t>(value);
}
template <class Value>
requires std::is_enum_v<Value>
constexpr int IntOf(Value value)
{
    return static_cast<int>(value);
}

// OID_GEN_MEDIA_CONNECT_STATUS.
enum class ConnectStatus : std::uint32_t {
    Connected = 0,
    Disconnected = 1,
    Scanning = 2, // not associated, and a site survey runs
};

// OID_PRIV_LINK_STATE, signed. The driver may report other codes; they pass through as they are.
enum class LinkState : std::int32_t {
    Idle = 0,     // not looking for a network: told to leave, or the radio is off
    Scanning = 1, // looking for the wanted network
    Joining = 6,  // authenticating or associating with an access point
    Associated = 7,
    Lost = 8, // the link to a known access point was lost, or the access point refused the card; that
              // access point's BSSID is still reported
};

// OID_802_11_NETWORK_TYPE_IN_USE, and the network type of a survey record (BSS_NETWORK_TYPE_AT).
enum class NetworkType : std::uint32_t {
    FrequencyHopping = 0,
    DirectSequence = 1, // 802.11b, the card's own
    Ofdm5 = 2,          // 802.11a, 5 GHz
    Ofdm24 = 3,         // 802.11g, 2.4 GHz
};

// OID_PRIV_INFRASTRUCTURE_MODE, and a survey record's BSS_INFRASTRUCTURE_AT.
enum class InfrastructureMode : std::uint32_t {
    AdHoc = 0,
    Infrastructure = 1,
};

// OID_PRIV_DEVICE_ROLE, and the access-point record's AP_INFO_ROLE_AT.
enum class DeviceRole : std::uint32_t {
    Station = 1,
    AccessPoint = 2,
};

// The access-point record's AP_INFO_MODE_AT.
enum class AccessPointMode : std::uint32_t {
    Only11b = 0,
    Mixed = 1,
    Only11g = 2,
};

// OID_PRIV_AUTH_MODE, and the stored "AuthType".
enum class AuthMode : std::uint32_t {
    Open = 0,
    SharedKey = 1,
    Either = 2,
};

// OID_PRIV_WEP_STATUS.
enum class WepStatus : std::uint32_t {
    Enabled = 0,
    KeyWithoutWep = 1, // a key was written, WEP is off
    NoKey = 2,         // WEP is off and there is no key
};

// OID_PRIV_WEP_SWITCH: the word is the inverse of a flag.
enum class WepSwitch : std::uint32_t {
    Enable = 0,
    Disable = 1,
};

// The mode byte of OID_PRIV_KEY_BLOCK (at KEY_MODE_AT).
enum class KeyMode : std::uint8_t {
    Write = 0,
    ReadBack = 1,
};

// OID_PRIV_POWER_MODE.
enum class PowerMode : std::uint32_t {
    Off = 0,
    Fast = 1,
    MaximumSaving = 2,
};

// The stored "PowerMode" is the index of the Radio page's list (off, maximum saving, fast), not the word.
inline constexpr PowerMode POWER_MODE_OF_INDEX[] = {PowerMode::Off, PowerMode::MaximumSaving, PowerMode::Fast};

// OID_PRIV_RADIO_SWITCH.
enum class RadioSwitch : std::uint32_t {
    Off = 0,
    On = 1,
};

// The stored "BssType" (DriverParameters.h): the network the driver starts in.
enum class BssType : std::uint32_t {
    Infrastructure = 1,
    AdHoc = 2,
    AccessPoint = 3, // written only for drivers of adapter kind 1
};

// The four 802.11b rates as rate codes (units of 500 kbit/s): 1, 2, 5.5 and 11 Mbit/s. They are also bits 0
// to 3 of the stored "Rate" bit set, in this order.
inline constexpr std::uint8_t RATES_11B[] = {2, 4, 11, 22};

// The largest frame the card carries (OID_GEN_MAXIMUM_TOTAL_SIZE): an Ethernet frame without its frame
// check sequence.
constexpr std::uint32_t MAXIMUM_TOTAL_SIZE = 1514;

} // namespace ndis
