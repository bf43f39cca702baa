#include "driver/linux/ScanDump.h"

#include "driver/linux/Attributes.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <linux/nl80211.h>

#include <algorithm>

namespace driver::kernel {

namespace {

using ndis::put_le32;

constexpr std::uint8_t kSsidElement = 0;
constexpr std::uint8_t kRatesElement = 1;
constexpr std::uint8_t kExtendedRatesElement = 50;
constexpr std::uint8_t kRsnElement = 48;
constexpr std::uint8_t kVendorElement = 221;
constexpr std::uint16_t kCapabilityEss = 0x0001;
constexpr std::uint16_t kCapabilityPrivacy = 0x0010;
// 11 Mbit/s in rate codes: anything faster is OFDM.
constexpr std::uint8_t kFastestDsssRate = ndis::RATES_11B[std::size(ndis::RATES_11B) - 1];
constexpr std::uint32_t kFiveGigahertzKhz = 4900000;

// SIGNAL_UNSPEC is a share 0..100 with no unit: spread it over the range real cards report in dBm.
std::int32_t UnspecifiedToDbm(std::uint8_t share)
{
    return -95 + static_cast<std::int32_t>(std::min<std::uint8_t>(share, 100)) * 60 / 100;
}

BssStatus StatusOf(std::uint32_t code)
{
    switch (code) {
    case NL80211_BSS_STATUS_AUTHENTICATED:
        return BssStatus::Authenticated;
    case NL80211_BSS_STATUS_ASSOCIATED:
        return BssStatus::Associated;
    case NL80211_BSS_STATUS_IBSS_JOINED:
        return BssStatus::IbssJoined;
    default:
        return BssStatus::None;
    }
}

std::uint32_t NetworkTypeOf(const ScanEntry& entry)
{
    if (entry.frequencyKhz >= kFiveGigahertzKhz)
        return ndis::WordOf(ndis::NetworkType::Ofdm5);
    const bool ofdm = std::any_of(entry.rates.begin(), entry.rates.end(),
                                  [](std::uint8_t code) { return (code & 0x7F) > kFastestDsssRate; });
    return ndis::WordOf(ofdm ? ndis::NetworkType::Ofdm24 : ndis::NetworkType::DirectSequence);
}

// ---- Security: the RSN element and Microsoft's WPA element ------------------------------------------
// Both hold a u16 version (1), a group cipher suite, then two lists of suites, each a u16 count and that
// many 4-byte suites (an OUI and a type): the pairwise ciphers, then the key managements.
using Oui = std::array<std::uint8_t, 3>;
constexpr Oui kRsnOui{0x00, 0x0F, 0xAC};
constexpr Oui kWpaOui{0x00, 0x50, 0xF2};
constexpr std::uint8_t kWpaVendorType = 1;
constexpr std::uint16_t kSuiteElementVersion = 1;
constexpr std::size_t kSuiteLength = 4;
constexpr std::uint8_t kWpaKeyManagement8021X = 1;

struct KeyManagement {
    std::uint8_t type; // of the RSN OUI
    std::uint8_t bits;
};

// The key managements of the RSN OUI that have a name here; any other still makes the element WPA2's.
constexpr KeyManagement kRsnKeyManagements[] = {
    {1, ndis::BSS_SECURITY_WPA2 | ndis::BSS_SECURITY_8021X},  // 802.1X
    {2, ndis::BSS_SECURITY_WPA2},                             // PSK
    {3, ndis::BSS_SECURITY_WPA2 | ndis::BSS_SECURITY_8021X},  // fast transition 802.1X
    {4, ndis::BSS_SECURITY_WPA2},                             // fast transition PSK
    {5, ndis::BSS_SECURITY_WPA2 | ndis::BSS_SECURITY_8021X},  // 802.1X with SHA-256
    {6, ndis::BSS_SECURITY_WPA2},                             // PSK with SHA-256
    {8, ndis::BSS_SECURITY_WPA3},                             // SAE
    {9, ndis::BSS_SECURITY_WPA3},                             // fast transition SAE
    {11, ndis::BSS_SECURITY_WPA3 | ndis::BSS_SECURITY_8021X}, // 802.1X Suite B
    {12, ndis::BSS_SECURITY_WPA3 | ndis::BSS_SECURITY_8021X}, // 802.1X Suite B 192-bit
    {18, ndis::BSS_SECURITY_OWE},                             // opportunistic wireless encryption
    {24, ndis::BSS_SECURITY_WPA3},                            // SAE with extended keys
    {25, ndis::BSS_SECURITY_WPA3},                            // fast transition SAE with extended keys
};

bool HasOui(std::span<const std::uint8_t> suite, const Oui& oui)
{
    return std::equal(oui.begin(), oui.end(), suite.begin());
}

// One list of suites from the front of rest, which moves past it; none when the count runs past the end.
std::optional<std::span<const std::uint8_t>> TakeSuites(std::span<const std::uint8_t>& rest)
{
    if (rest.size() < 2)
        return std::nullopt;
    const std::size_t count = ndis::get_le16(rest, 0);
    if (count > (rest.size() - 2) / kSuiteLength)
        return std::nullopt;
    const auto suites = rest.subspan(2, count * kSuiteLength);
    rest = rest.subspan(2 + count * kSuiteLength);
    return suites;
}

// The key-management suites of an element's body from its version on. The standard lets the element end
// early and stand for default suites, but one that ends before its key managements is taken as cut short:
// none.
std::optional<std::span<const std::uint8_t>> KeyManagementSuites(std::span<const std::uint8_t> body)
{
    if (body.size() < 2 + kSuiteLength || ndis::get_le16(body, 0) != kSuiteElementVersion)
        return std::nullopt;
    auto rest = body.subspan(2 + kSuiteLength);
    if (!TakeSuites(rest))
        return std::nullopt;
    return TakeSuites(rest);
}

std::uint8_t RsnSecurity(std::span<const std::uint8_t> body)
{
    const auto suites = KeyManagementSuites(body);
    if (!suites)
        return 0;
    std::uint8_t bits = 0;
    for (std::size_t at = 0; at < suites->size(); at += kSuiteLength) {
        const auto suite = suites->subspan(at, kSuiteLength);
        for (const KeyManagement& known : kRsnKeyManagements)
            if (HasOui(suite, kRsnOui) && suite[3] == known.type)
                bits |= known.bits;
    }
    // The RSN element is what WPA2 brought: with key managements of no other name it is WPA2 still.
    return bits != 0 ? bits : std::uint8_t{ndis::BSS_SECURITY_WPA2};
}

std::uint8_t WpaSecurity(std::span<const std::uint8_t> body)
{
    if (body.size() < kWpaOui.size() + 1 || !HasOui(body, kWpaOui) || body[kWpaOui.size()] != kWpaVendorType)
        return 0; // another vendor's element, or WMM's and WPS's of the same OUI
    const auto suites = KeyManagementSuites(body.subspan(kWpaOui.size() + 1));
    if (!suites)
        return 0;
    std::uint8_t bits = ndis::BSS_SECURITY_WPA1;
    for (std::size_t at = 0; at < suites->size(); at += kSuiteLength)
        if (HasOui(suites->subspan(at, kSuiteLength), kWpaOui) && (*suites)[at + 3] == kWpaKeyManagement8021X)
            bits |= ndis::BSS_SECURITY_8021X;
    return bits;
}

// The elements' bits, told; privacy without an element that names its security is WEP.
std::uint8_t TellSecurity(std::uint8_t elementBits, bool privacy)
{
    constexpr std::uint8_t kNamed = ndis::BSS_SECURITY_WPA1 | ndis::BSS_SECURITY_WPA2 | ndis::BSS_SECURITY_WPA3 |
        ndis::BSS_SECURITY_OWE;
    std::uint8_t bits = elementBits | ndis::BSS_SECURITY_TOLD;
    if (privacy && (elementBits & kNamed) == 0)
        bits |= ndis::BSS_SECURITY_WEP;
    return bits;
}

} // namespace

void ReadElements(std::span<const std::uint8_t> elements, ScanEntry& entry)
{
    std::size_t rates = 0;
    std::size_t at = 0;
    while (elements.size() - at >= 2) {
        const std::uint8_t id = elements[at];
        const std::size_t length = elements[at + 1];
        if (length > elements.size() - at - 2)
            return; // cut short: the rest is not elements
        const auto body = elements.subspan(at + 2, length);
        if (id == kSsidElement && length <= ndis::SSID_MAX_LENGTH) {
            // A hidden network sends no name or a name of zero bytes.
            const bool hidden = std::all_of(body.begin(), body.end(), [](std::uint8_t b) { return b == 0; });
            entry.ssid.assign(hidden ? body.end() : body.begin(), body.end());
        } else if (id == kRatesElement || id == kExtendedRatesElement) {
            for (std::uint8_t code : body)
                if (rates < entry.rates.size())
                    entry.rates[rates++] = code;
        } else if (id == kRsnElement) {
            entry.security |= RsnSecurity(body);
        } else if (id == kVendorElement) {
            entry.security |= WpaSecurity(body);
        }
        at += 2 + length;
    }
}

std::optional<ScanEntry> ParseScanEntry(std::span<const std::uint8_t> attributes)
{
    const AttributeTable bss(attributes, NL80211_ATTR_BSS, NL80211_BSS_MAX);
    const auto bssid = Bytes(bss[NL80211_BSS_BSSID]);
    if (!bss.ok() || bssid.size() < 6)
        return std::nullopt;

    ScanEntry entry;
    std::copy_n(bssid.begin(), 6, entry.bssid.begin());
    const std::uint16_t capability = Value<std::uint16_t>(bss[NL80211_BSS_CAPABILITY]).value_or(kCapabilityEss);
    entry.privacy = (capability & kCapabilityPrivacy) != 0;
    entry.infrastructure = (capability & kCapabilityEss) != 0;
    if (const auto mbm = Value<std::int32_t>(bss[NL80211_BSS_SIGNAL_MBM]))
        entry.rssiDbm = *mbm / 100;
    else if (const auto share = Value<std::uint8_t>(bss[NL80211_BSS_SIGNAL_UNSPEC]))
        entry.rssiDbm = UnspecifiedToDbm(*share);
    entry.frequencyKhz = Value<std::uint32_t>(bss[NL80211_BSS_FREQUENCY]).value_or(0) * 1000;
    entry.beaconPeriod = Value<std::uint16_t>(bss[NL80211_BSS_BEACON_INTERVAL]).value_or(0);
    if (const auto status = Value<std::uint32_t>(bss[NL80211_BSS_STATUS]))
        entry.status = StatusOf(*status);
    // The probe response's elements are the freshest; a BSS heard only by its beacons has those.
    const nlattr* elements = bss[NL80211_BSS_INFORMATION_ELEMENTS];
    if (elements == nullptr)
        elements = bss[NL80211_BSS_BEACON_IES];
    ReadElements(Bytes(elements), entry);
    entry.security = TellSecurity(entry.security, entry.privacy);
    entry.networkType = NetworkTypeOf(entry);
    return entry;
}

BssStatus ScanEntryStatus(std::span<const std::uint8_t> attributes)
{
    const NestedAttributes bss(attributes, NL80211_ATTR_BSS);
    const auto status = Value<std::uint32_t>(bss.Find(NL80211_BSS_STATUS));
    if (!status || Bytes(bss.Find(NL80211_BSS_BSSID)).size() < 6)
        return BssStatus::None;
    return StatusOf(*status);
}

void PutSsidRecord(std::span<std::uint8_t> record, std::span<const std::uint8_t> ssid)
{
    const std::size_t length = std::min(ssid.size(), ndis::SSID_MAX_LENGTH);
    put_le32(record, ndis::SSID_LENGTH_AT, static_cast<std::uint32_t>(length));
    std::copy_n(ssid.begin(), length, record.begin() + ndis::SSID_BYTES_AT);
}

void PutConfigurationRecord(std::span<std::uint8_t> record, std::uint32_t beaconPeriod, std::uint32_t frequencyKhz)
{
    put_le32(record, 0, static_cast<std::uint32_t>(ndis::CONFIGURATION_LENGTH));
    put_le32(record, ndis::CONFIG_BEACON_AT, beaconPeriod);
    put_le32(record, ndis::CONFIG_ATIM_AT, 0);
    put_le32(record, ndis::CONFIG_FREQUENCY_AT, frequencyKhz);
    put_le32(record, ndis::CONFIG_HOPPING_AT, ndis::CONFIG_HOPPING_LENGTH);
}

void PutBssidRecord(std::span<std::uint8_t> record, const ScanEntry& entry)
{
    std::fill(record.begin(), record.end(), 0);
    put_le32(record, 0, static_cast<std::uint32_t>(ndis::BSSID_RECORD_LENGTH));
    std::copy(entry.bssid.begin(), entry.bssid.end(), record.begin() + ndis::BSS_MAC_AT);
    record[ndis::BSS_SECURITY_AT] = entry.security;
    PutSsidRecord(record.subspan(ndis::BSS_SSID_AT, ndis::SSID_RECORD_LENGTH), entry.ssid);
    put_le32(record, ndis::BSS_PRIVACY_AT, entry.privacy ? 1 : 0);
    put_le32(record, ndis::BSS_RSSI_AT, static_cast<std::uint32_t>(entry.rssiDbm));
    put_le32(record, ndis::BSS_NETWORK_TYPE_AT, entry.networkType);
    PutConfigurationRecord(record.subspan(ndis::BSS_CONFIGURATION_AT, ndis::CONFIGURATION_LENGTH), entry.beaconPeriod,
                           entry.frequencyKhz);
    put_le32(record, ndis::BSS_INFRASTRUCTURE_AT, entry.infrastructure ? 1 : 0);
    std::copy(entry.rates.begin(), entry.rates.end(), record.begin() + ndis::BSS_RATES_AT);
}

void PutBssidList(std::span<std::uint8_t> list, const std::vector<ScanEntry>& entries)
{
    put_le32(list, 0, static_cast<std::uint32_t>(entries.size()));
    const std::size_t room = list.size() < ndis::BSSID_LIST_RECORDS_AT
        ? 0
        : (list.size() - ndis::BSSID_LIST_RECORDS_AT) / ndis::BSSID_RECORD_LENGTH;
    const std::size_t shown = std::min({entries.size(), ndis::BSSID_LIST_MAX_RECORDS, room});
    for (std::size_t i = 0; i < shown; ++i)
        PutBssidRecord(list.subspan(ndis::BssidRecordAt(i), ndis::BSSID_RECORD_LENGTH), entries[i]);
}

} // namespace driver::kernel
