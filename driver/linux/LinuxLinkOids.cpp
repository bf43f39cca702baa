// The link and the interface: connection, link state, addresses, SSID, signal, speed, network type, the
// radio configuration and the access-point record, from the interface and the BSS of the scan dump.
#include "driver/linux/LinuxMiniport.h"

#include "driver/base/QueryAnswer.h"
#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/Channels.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <linux/nl80211.h>

#include <algorithm>

namespace driver::kernel {

namespace {

// Link quality as the kernel's wireless extensions give it (/proc/net/wireless, iwconfig): the signal
// between -110 and -40 dBm mapped onto 0..70, here as a percentage.
std::uint32_t QualityOfSignal(std::int32_t dbm)
{
    const std::int32_t clamped = std::clamp(dbm, -110, -40);
    return static_cast<std::uint32_t>((clamped + 110) * 100 / 70);
}

} // namespace

MiniportReply LinuxMiniport::QueryMaximumTotalSize(const MiniportRequest& request)
{
    return Word(request, ndis::MAXIMUM_TOTAL_SIZE);
}

MiniportReply LinuxMiniport::QueryAddress(const MiniportRequest& request)
{
    return AnswerQuery(request, m_interface.mac);
}

MiniportReply LinuxMiniport::QueryNetworkType(const MiniportRequest& request, const Link& link)
{
    return Word(request, link.bss ? link.bss->networkType : ndis::WordOf(ndis::NetworkType::DirectSequence));
}

MiniportReply LinuxMiniport::QueryConnectStatus(const MiniportRequest& request, const Link& link)
{
    return Word(request,
                ndis::WordOf(link.Joined() ? ndis::ConnectStatus::Connected : ndis::ConnectStatus::Disconnected));
}

MiniportReply LinuxMiniport::QueryLinkState(const MiniportRequest& request, const Link& link)
{
    using ndis::LinkState;
    LinkState state = Scanning() ? LinkState::Scanning : (m_wasAssociated ? LinkState::Lost : LinkState::Idle);
    if (link.bss)
        state = link.Joined() ? LinkState::Associated : LinkState::Joining;
    return Word(request, ndis::WordOf(state));
}

MiniportReply LinuxMiniport::QueryBssid(const MiniportRequest& request, const Link& link)
{
    Mac bssid{};
    if (link.bss)
        bssid = link.bss->bssid;
    return AnswerQuery(request, bssid);
}

MiniportReply LinuxMiniport::QuerySsid(const MiniportRequest& request, const Link& link)
{
    const std::vector<std::uint8_t>& ssid = link.bss ? link.bss->ssid : link.interface->ssid;
    std::uint8_t record[ndis::SSID_RECORD_LENGTH] = {};
    PutSsidRecord(record, ssid);
    return AnswerQuery(request, record);
}

std::int32_t LinuxMiniport::SignalDbm(const ScanEntry& bss)
{
    const auto station = m_snapshot.Station(bss.bssid);
    return station.error == 0 && station.value.signalDbm ? *station.value.signalDbm : bss.rssiDbm;
}

MiniportReply LinuxMiniport::QueryRssi(const MiniportRequest& request, const Link& link)
{
    return Word(request, link.bss ? static_cast<std::uint32_t>(SignalDbm(*link.bss)) : 0);
}

MiniportReply LinuxMiniport::QueryLinkQuality(const MiniportRequest& request, const Link& link)
{
    if (!link.bss)
        return Word(request, 0);
    const std::int32_t dbm = SignalDbm(*link.bss);
    return Word(request, link.Joined() ? QualityOfSignal(dbm) : 0);
}

MiniportReply LinuxMiniport::QueryLinkSpeed(const MiniportRequest& request, const Link& link)
{
    if (!link.bss)
        return Word(request, 0);
    const auto station = m_snapshot.Station(link.bss->bssid);
    return Word(request, station.error == 0 ? station.value.txBitrate * kBitrateScale : 0);
}

MiniportReply LinuxMiniport::QueryConfiguration(const MiniportRequest& request, const Link& link)
{
    std::uint8_t record[ndis::CONFIGURATION_LENGTH] = {};
    const std::uint32_t khz = link.interface->frequencyMhz != 0 ? link.interface->frequencyMhz * 1000
                                                                : (link.bss ? link.bss->frequencyKhz : 0);
    PutConfigurationRecord(record, link.bss ? link.bss->beaconPeriod : 0, khz);
    return AnswerQuery(request, record);
}

// An 802.11b BSS is answered as the 11b mode, any faster one as 11g; without a BSS, mixed.
MiniportReply LinuxMiniport::QueryApInfo(const MiniportRequest& request, const Link& link)
{
    using ndis::AccessPointMode;
    std::uint8_t record[ndis::AP_INFO_LENGTH] = {};
    const std::uint32_t mhz = link.interface->frequencyMhz != 0 ? link.interface->frequencyMhz
                                                                : (link.bss ? link.bss->frequencyKhz / 1000 : 0);
    AccessPointMode mode = AccessPointMode::Mixed;
    if (link.bss)
        mode = link.bss->networkType != ndis::WordOf(ndis::NetworkType::DirectSequence) ? AccessPointMode::Only11g
                                                                                        : AccessPointMode::Only11b;
    ndis::put_le32(record, ndis::AP_INFO_ROLE_AT, ndis::WordOf(RoleOf(link.interface->type)));
    ndis::put_le32(record, ndis::AP_INFO_MODE_AT, ndis::WordOf(mode));
    ndis::put_le32(record, ndis::AP_INFO_CHANNEL_AT, static_cast<std::uint32_t>(ndis::ChannelOfFrequencyMhz(mhz)));
    ndis::put_le32(record, ndis::AP_INFO_BEACON_AT, link.bss ? link.bss->beaconPeriod : 0);
    return AnswerQuery(request, record);
}

std::span<const LinuxMiniport::OidHandler> LinuxMiniport::LinkOids()
{
    static constexpr OidHandler kOids[] = {
        {ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, &LinuxMiniport::QueryMaximumTotalSize, nullptr},
        {ndis::OID_802_3_CURRENT_ADDRESS, &LinuxMiniport::QueryAddress, nullptr},
        {ndis::OID_802_11_NETWORK_TYPE_IN_USE, &LinuxMiniport::OnLink<&LinuxMiniport::QueryNetworkType>, nullptr},
        {ndis::OID_GEN_MEDIA_CONNECT_STATUS, &LinuxMiniport::OnLink<&LinuxMiniport::QueryConnectStatus>, nullptr},
        {ndis::OID_PRIV_LINK_STATE, &LinuxMiniport::OnLink<&LinuxMiniport::QueryLinkState>, nullptr},
        {ndis::OID_PRIV_BSSID, &LinuxMiniport::OnLink<&LinuxMiniport::QueryBssid>, nullptr},
        {ndis::OID_PRIV_SSID, &LinuxMiniport::OnLink<&LinuxMiniport::QuerySsid>, nullptr},
        {ndis::OID_PRIV_RSSI, &LinuxMiniport::OnLink<&LinuxMiniport::QueryRssi>, nullptr},
        {ndis::OID_PRIV_LINK_QUALITY, &LinuxMiniport::OnLink<&LinuxMiniport::QueryLinkQuality>, nullptr},
        {ndis::OID_GEN_LINK_SPEED, &LinuxMiniport::OnLink<&LinuxMiniport::QueryLinkSpeed>, nullptr},
        {ndis::OID_PRIV_CONFIGURATION, &LinuxMiniport::OnLink<&LinuxMiniport::QueryConfiguration>, nullptr},
        {ndis::OID_PRIV_AP_INFO, &LinuxMiniport::OnLink<&LinuxMiniport::QueryApInfo>, nullptr},
    };
    return kOids;
}

} // namespace driver::kernel
