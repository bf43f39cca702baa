#include "driver/linux/ScanDump.h"

#include "driver/linux/Attributes.h"
#include "platform/ndis/ByteOrder.h"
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
constexpr std::uint16_t kCapabilityEss = 0x0001;
constexpr std::uint16_t kCapabilityPrivacy = 0x0010;
constexpr std::uint32_t kNetworkTypeDs = 1;
constexpr std::uint32_t kNetworkTypeOfdm5 = 2;
constexpr std::uint32_t kNetworkTypeOfdm24 = 3;
// 11 Mbit/s in rate codes: anything faster is OFDM.
constexpr std::uint8_t kFastestDsssRate = 22;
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
        return kNetworkTypeOfdm5;
    const bool ofdm = std::any_of(entry.rates.begin(), entry.rates.end(),
                                  [](std::uint8_t code) { return (code & 0x7F) > kFastestDsssRate; });
    return ofdm ? kNetworkTypeOfdm24 : kNetworkTypeDs;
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
    entry.networkType = NetworkTypeOf(entry);
    return entry;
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
