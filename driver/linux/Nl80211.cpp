#include "driver/linux/Nl80211.h"

#include "driver/linux/Attributes.h"
#include "driver/linux/Messages.h"

#include <linux/genetlink.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <net/if.h>
#include <netlink/attr.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace driver::kernel {

namespace {

constexpr char kFamilyName[] = "nl80211";

constexpr int kInterfaceAttributes = HighestOf({NL80211_ATTR_IFINDEX, NL80211_ATTR_IFNAME, NL80211_ATTR_MAC,
                                                NL80211_ATTR_IFTYPE, NL80211_ATTR_WIPHY, NL80211_ATTR_WIPHY_FREQ,
                                                NL80211_ATTR_SSID});

InterfaceInfo ReadInterface(const NetlinkMessage& message)
{
    const AttributeTable attributes(GenericAttributes(message), kInterfaceAttributes);
    InterfaceInfo info;
    info.ifindex = static_cast<int>(Value<std::uint32_t>(attributes[NL80211_ATTR_IFINDEX]).value_or(0));
    const auto name = Bytes(attributes[NL80211_ATTR_IFNAME]);
    info.name.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    const auto mac = Bytes(attributes[NL80211_ATTR_MAC]);
    if (mac.size() >= info.mac.size())
        std::copy_n(mac.begin(), info.mac.size(), info.mac.begin());
    info.type = Value<std::uint32_t>(attributes[NL80211_ATTR_IFTYPE]).value_or(0);
    info.wiphy = Value<std::uint32_t>(attributes[NL80211_ATTR_WIPHY]).value_or(0);
    info.frequencyMhz = Value<std::uint32_t>(attributes[NL80211_ATTR_WIPHY_FREQ]).value_or(0);
    const auto ssid = Bytes(attributes[NL80211_ATTR_SSID]);
    info.ssid.assign(ssid.begin(), ssid.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(ssid.size(), 32)));
    return info;
}

constexpr int kStationAttributes = HighestOf(
    {NL80211_STA_INFO_SIGNAL, NL80211_STA_INFO_TX_BITRATE, NL80211_STA_INFO_TX_FAILED, NL80211_STA_INFO_TX_RETRIES,
     NL80211_STA_INFO_RX_BITRATE, NL80211_STA_INFO_BEACON_LOSS, NL80211_STA_INFO_CONNECTED_TIME});

std::uint32_t ReadBitrate(const nlattr* rate)
{
    const AttributeTable info(rate, HighestOf({NL80211_RATE_INFO_BITRATE, NL80211_RATE_INFO_BITRATE32}));
    if (const auto wide = Value<std::uint32_t>(info[NL80211_RATE_INFO_BITRATE32]))
        return *wide;
    return Value<std::uint16_t>(info[NL80211_RATE_INFO_BITRATE]).value_or(0);
}

} // namespace

NetlinkReply Nl80211::Generic(std::uint8_t command, int flags, int ifindex, std::optional<RequestAttribute> more)
{
    const int family = Family();
    if (family < 0)
        return NetlinkReply{family, {}};
    const auto index = U32Bytes(static_cast<std::uint32_t>(ifindex));
    const RequestAttribute attributes[] = {{NL80211_ATTR_IFINDEX, index}, more.value_or(RequestAttribute{})};
    // A refresh sends a few of these in a row, and a thread one at a time: each is written over the room
    // of the last rather than into a buffer of its own.
    thread_local NetlinkMessage request;
    GenericRequestInto(request, family, command, flags, std::span(attributes).first(more ? 2 : 1));
    return m_port->Exchange(NETLINK_GENERIC, request);
}

int Nl80211::Family()
{
    // Every request asks: once the answer is kept, it is read without the lock.
    if (const int kept = m_keptFamily.load(std::memory_order_acquire); kept != kNotKept)
        return kept;
    std::lock_guard lock(m_mutex);
    if (const int kept = m_keptFamily.load(std::memory_order_relaxed); kept != kNotKept)
        return kept;
    const RequestAttribute name[] = {TextAttribute(CTRL_ATTR_FAMILY_NAME, kFamilyName)};
    const NetlinkReply reply = m_port->Exchange(NETLINK_GENERIC,
                                                GenericRequest(GENL_ID_CTRL, CTRL_CMD_GETFAMILY, 0, name));
    int family = reply.error != 0 ? reply.error : -ENOENT;
    for (const NetlinkMessage& message : reply.messages) {
        const AttributeTable attributes(GenericAttributes(message), CTRL_ATTR_MAX);
        if (const auto id = Value<std::uint16_t>(attributes[CTRL_ATTR_FAMILY_ID]))
            family = *id;
    }
    // A kernel without the family answers the same each time; an error of the moment is asked again.
    if (family >= 0 || family == -ENOENT)
        m_keptFamily.store(family, std::memory_order_release);
    return family;
}

Answer<std::vector<InterfaceInfo>> Nl80211::Interfaces()
{
    Answer<std::vector<InterfaceInfo>> answer;
    const int family = Family();
    if (family < 0) {
        answer.error = family;
        return answer;
    }
    const NetlinkReply reply = m_port->Exchange(NETLINK_GENERIC,
                                                GenericRequest(family, NL80211_CMD_GET_INTERFACE, NLM_F_DUMP));
    answer.error = reply.error;
    for (const NetlinkMessage& message : reply.messages) {
        InterfaceInfo info = ReadInterface(message);
        if (info.ifindex > 0 && !info.name.empty())
            answer.value.push_back(std::move(info));
    }
    return answer;
}

Answer<InterfaceInfo> Nl80211::Interface(int ifindex)
{
    const NetlinkReply reply = Generic(NL80211_CMD_GET_INTERFACE, 0, ifindex);
    Answer<InterfaceInfo> answer{reply.error, {}};
    if (answer.error == 0 && reply.messages.empty())
        answer.error = -ENODEV;
    if (answer.error == 0)
        answer.value = ReadInterface(reply.messages.front());
    return answer;
}

Answer<std::vector<NetlinkMessage>> Nl80211::ScanResults(int ifindex)
{
    NetlinkReply reply = Generic(NL80211_CMD_GET_SCAN, NLM_F_DUMP, ifindex);
    return {reply.error, std::move(reply.messages)};
}

std::vector<ScanEntry> Nl80211::ScanEntries(const std::vector<NetlinkMessage>& messages)
{
    std::vector<ScanEntry> entries;
    entries.reserve(messages.size());
    for (const NetlinkMessage& message : messages)
        if (auto entry = ParseScanEntry(GenericAttributes(message)))
            entries.push_back(std::move(*entry));
    return entries;
}

Answer<std::vector<ScanEntry>> Nl80211::Scan(int ifindex)
{
    const auto results = ScanResults(ifindex);
    return {results.error, ScanEntries(results.value)};
}

Answer<StationInfo> Nl80211::Station(int ifindex, const Mac& peer)
{
    const NetlinkReply reply = Generic(NL80211_CMD_GET_STATION, 0, ifindex, RequestAttribute{NL80211_ATTR_MAC, peer});
    Answer<StationInfo> answer{reply.error, {}};
    if (answer.error == 0 && reply.messages.empty())
        answer.error = -ENOENT;
    if (answer.error != 0)
        return answer;
    const AttributeTable station(GenericAttributes(reply.messages.front()), NL80211_ATTR_STA_INFO, kStationAttributes);
    if (const auto signal = Value<std::int8_t>(station[NL80211_STA_INFO_SIGNAL]))
        answer.value.signalDbm = *signal;
    answer.value.txBitrate = ReadBitrate(station[NL80211_STA_INFO_TX_BITRATE]);
    answer.value.txFailed = Value<std::uint32_t>(station[NL80211_STA_INFO_TX_FAILED]).value_or(0);
    answer.value.txRetries = Value<std::uint32_t>(station[NL80211_STA_INFO_TX_RETRIES]).value_or(0);
    answer.value.rxBitrate = ReadBitrate(station[NL80211_STA_INFO_RX_BITRATE]);
    answer.value.beaconLoss = Value<std::uint32_t>(station[NL80211_STA_INFO_BEACON_LOSS]);
    answer.value.connectedSeconds = Value<std::uint32_t>(station[NL80211_STA_INFO_CONNECTED_TIME]);
    return answer;
}

int Nl80211::TriggerScan(int ifindex)
{
    // The scan's end is a notification: it must not come before anyone listens.
    m_port->Listen();
    return Generic(NL80211_CMD_TRIGGER_SCAN, 0, ifindex).error;
}

Answer<bool> Nl80211::PowerSave(int ifindex)
{
    const NetlinkReply reply = Generic(NL80211_CMD_GET_POWER_SAVE, 0, ifindex);
    Answer<bool> answer{reply.error, false};
    for (const NetlinkMessage& message : reply.messages) {
        const AttributeTable attributes(GenericAttributes(message), NL80211_ATTR_PS_STATE);
        answer.value = Value<std::uint32_t>(attributes[NL80211_ATTR_PS_STATE]).value_or(NL80211_PS_DISABLED) ==
            NL80211_PS_ENABLED;
    }
    return answer;
}

int Nl80211::SetPowerSave(int ifindex, bool on)
{
    const auto state = U32Bytes(on ? NL80211_PS_ENABLED : NL80211_PS_DISABLED);
    return Generic(NL80211_CMD_SET_POWER_SAVE, 0, ifindex, RequestAttribute{NL80211_ATTR_PS_STATE, state}).error;
}

Answer<LinkCounters> Nl80211::Counters(int ifindex)
{
    const NetlinkReply reply = m_port->Exchange(NETLINK_ROUTE, LinkRequest(ifindex));
    Answer<LinkCounters> answer{reply.error, {}};
    if (answer.error == 0 && reply.messages.empty())
        answer.error = -ENODEV;
    if (answer.error != 0)
        return answer;
    const AttributeTable attributes(LinkAttributes(reply.messages.front()), IFLA_STATS64);
    // Older kernels send a shorter record: what it holds is read, the rest stays 0.
    rtnl_link_stats64 stats{};
    const auto bytes = Bytes(attributes[IFLA_STATS64]);
    if (!bytes.empty())
        std::memcpy(&stats, bytes.data(), std::min(bytes.size(), sizeof stats));
    answer.value = {stats.rx_packets, stats.tx_packets, stats.rx_bytes,      stats.tx_bytes,
                    stats.rx_errors,  stats.tx_errors,  stats.rx_crc_errors, stats.multicast};
    answer.value.up = (LinkFlags(reply.messages.front()).value_or(0) & IFF_UP) != 0;
    return answer;
}

int Nl80211::SetLinkUp(int ifindex, bool up)
{
    return m_port->Exchange(NETLINK_ROUTE, LinkUpRequest(ifindex, up)).error;
}

} // namespace driver::kernel
