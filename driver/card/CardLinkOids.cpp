// Link status: connection, addresses, SSID, signal, rates and link state.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <algorithm>

namespace driver {

namespace {

std::uint32_t Mac(Out out, const MacAddress& mac)
{
    std::copy(mac.begin(), mac.end(), out.begin());
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryConnectStatus(CardModel& card, In, Out out)
{
    return Word(out, card.ConnectStatus());
}
std::uint32_t QueryLinkSpeed(CardModel& card, In, Out out)
{
    return Word(out, card.LinkSpeed());
}
std::uint32_t QueryMaximumTotalSize(CardModel&, In, Out out)
{
    return Word(out, ndis::MAXIMUM_TOTAL_SIZE);
}
// The card speaks direct-sequence 802.11b.
std::uint32_t QueryNetworkTypeInUse(CardModel&, In, Out out)
{
    return Word(out, ndis::WordOf(ndis::NetworkType::DirectSequence));
}
std::uint32_t QueryAddress(CardModel& card, In, Out out)
{
    return Mac(out, card.scenario().card.mac);
}
std::uint32_t QueryBssid(CardModel& card, In, Out out)
{
    return Mac(out, card.Bssid());
}
std::uint32_t QueryRssi(CardModel& card, In, Out out)
{
    return Word(out, static_cast<std::uint32_t>(card.Rssi()));
}
std::uint32_t QueryQuality(CardModel& card, In, Out out)
{
    return Word(out, card.LinkQuality());
}
std::uint32_t QueryLinkState(CardModel& card, In, Out out)
{
    return Word(out, static_cast<std::uint32_t>(card.LinkState()));
}

std::uint32_t QueryVendorDriverVersion(CardModel& card, In, Out out)
{
    const ScenarioCard& c = card.scenario().card;
    // Major version in the high half, minor in the low half: 2.5 gives 0x00020005. Build and
    // revision do not fit and appear only in the information block.
    return Word(out, (static_cast<std::uint32_t>(c.versionMajor) << 16) | c.versionMinor);
}

std::uint32_t QuerySsid(CardModel& card, In, Out out)
{
    const std::string ssid = card.Ssid();
    const std::size_t length = std::min(ssid.size(), ndis::SSID_MAX_LENGTH);
    ndis::put_le32(out, ndis::SSID_LENGTH_AT, static_cast<std::uint32_t>(length));
    std::copy_n(ssid.begin(), length, out.begin() + ndis::SSID_BYTES_AT);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetSsid(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t length = ndis::get_le32(in, ndis::SSID_LENGTH_AT);
    if (length > ndis::SSID_MAX_LENGTH)
        return ndis::NDIS_STATUS_INVALID_DATA;
    const In bytes = in.subspan(ndis::SSID_BYTES_AT, length);
    card.JoinSsid(std::string(bytes.begin(), bytes.end()));
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QuerySupportedRates(CardModel&, In, Out out)
{
    std::copy(std::begin(ndis::RATES_11B), std::end(ndis::RATES_11B), out.begin());
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryDesiredRates(CardModel& card, In, Out out)
{
    std::copy(card.settings().desiredRates.begin(), card.settings().desiredRates.end(), out.begin());
    return ndis::NDIS_STATUS_SUCCESS;
}

// A desired-rate list names at least one supported rate before its first zero, and only supported rates.
std::uint32_t SetDesiredRates(CardModel& card, In in, std::uint32_t)
{
    std::array<std::uint8_t, ndis::RATE_LIST_LENGTH> rates{};
    std::size_t count = 0;
    for (; count < rates.size() && in[count] != 0; ++count) {
        const std::uint8_t code = in[count] & 0x7F;
        if (std::find(std::begin(ndis::RATES_11B), std::end(ndis::RATES_11B), code) == std::end(ndis::RATES_11B))
            return ndis::NDIS_STATUS_INVALID_DATA;
        rates[count] = in[count];
    }
    if (count == 0)
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.settings().desiredRates = rates;
    return ndis::NDIS_STATUS_SUCCESS;
}

// The access-point record: role, mode (0: 802.11b), channel, beacon period, associated stations.
std::uint32_t QueryApInfo(CardModel& card, In, Out out)
{
    ndis::put_le32(out, ndis::AP_INFO_ROLE_AT, card.settings().role);
    ndis::put_le32(out, ndis::AP_INFO_MODE_AT, ndis::WordOf(ndis::AccessPointMode::Only11b));
    ndis::put_le32(out, ndis::AP_INFO_CHANNEL_AT, static_cast<std::uint32_t>(card.settings().channel));
    ndis::put_le32(out, ndis::AP_INFO_BEACON_AT, card.beaconPeriod);
    ndis::put_le32(out, ndis::AP_INFO_STATIONS_AT, 0);
    return ndis::NDIS_STATUS_SUCCESS;
}

} // namespace

// Only the SSID and the desired rates can be set here; for the other OIDs the null set handler
// marks them as read-only.
void AddLinkOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_GEN_MEDIA_CONNECT_STATUS, QueryConnectStatus, nullptr},
                     {ndis::OID_GEN_LINK_SPEED, QueryLinkSpeed, nullptr},
                     {ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, QueryMaximumTotalSize, nullptr},
                     {ndis::OID_GEN_VENDOR_DRIVER_VERSION, QueryVendorDriverVersion, nullptr},
                     {ndis::OID_802_3_CURRENT_ADDRESS, QueryAddress, nullptr},
                     {ndis::OID_802_11_NETWORK_TYPE_IN_USE, QueryNetworkTypeInUse, nullptr},
                     {ndis::OID_PRIV_BSSID, QueryBssid, nullptr},
                     {ndis::OID_PRIV_SSID, QuerySsid, SetSsid},
                     {ndis::OID_PRIV_RSSI, QueryRssi, nullptr},
                     {ndis::OID_PRIV_SUPPORTED_RATES, QuerySupportedRates, nullptr},
                     {ndis::OID_PRIV_DESIRED_RATES, QueryDesiredRates, SetDesiredRates},
                     {ndis::OID_PRIV_LINK_QUALITY, QueryQuality, nullptr},
                     {ndis::OID_PRIV_LINK_STATE, QueryLinkState, nullptr},
                     {ndis::OID_PRIV_AP_INFO, QueryApInfo, nullptr},
                 });
}

} // namespace driver
