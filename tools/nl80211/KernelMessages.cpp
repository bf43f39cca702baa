#include "KernelMessages.h"

#include "driver/linux/Messages.h"

#include <linux/genetlink.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netlink/attr.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace nlbuild {

namespace {

using MessagePtr = std::unique_ptr<nl_msg, void (*)(nl_msg*)>;

MessagePtr Generic(int family, std::uint8_t command, int flags = 0)
{
    MessagePtr message(nlmsg_alloc(), nlmsg_free);
    genlmsg_put(message.get(), 0, 1, family, 0, flags, command, 1);
    return message;
}

constexpr std::uint8_t kSsidElement = 0;
constexpr std::uint8_t kRatesElement = 1;
constexpr std::uint8_t kExtendedRatesElement = 50;
constexpr std::size_t kRatesPerElement = 8;
constexpr std::uint8_t kRsnElement = 48;
constexpr std::uint8_t kVendorElement = 221;
constexpr std::uint8_t kCipherTkip = 2;
constexpr std::uint8_t kCipherCcmp = 4;
using Oui = std::array<std::uint8_t, 3>;
constexpr Oui kRsnOui{0x00, 0x0F, 0xAC};
constexpr Oui kWpaOui{0x00, 0x50, 0xF2};

void PutSuite(std::vector<std::uint8_t>& body, const Oui& oui, std::uint8_t type)
{
    body.insert(body.end(), oui.begin(), oui.end());
    body.push_back(type);
}

// Version 1, the group cipher, the one pairwise cipher, then the key managements: the body both elements share.
std::vector<std::uint8_t> SuiteBody(const Oui& oui, std::uint8_t cipher,
                                    const std::vector<std::uint8_t>& keyManagements)
{
    std::vector<std::uint8_t> body{1, 0};
    PutSuite(body, oui, cipher);
    body.insert(body.end(), {1, 0});
    PutSuite(body, oui, cipher);
    body.push_back(static_cast<std::uint8_t>(keyManagements.size()));
    body.push_back(0);
    for (std::uint8_t type : keyManagements)
        PutSuite(body, oui, type);
    return body;
}

std::vector<std::uint8_t> Element(std::uint8_t id, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> element{id, static_cast<std::uint8_t>(body.size())};
    element.insert(element.end(), body.begin(), body.end());
    return element;
}

} // namespace

std::vector<std::uint8_t> Elements(const std::string& ssid, const std::vector<std::uint8_t>& rates)
{
    std::vector<std::uint8_t> elements{kSsidElement, static_cast<std::uint8_t>(ssid.size())};
    elements.insert(elements.end(), ssid.begin(), ssid.end());
    if (rates.empty())
        return elements;
    const std::size_t first = std::min(rates.size(), kRatesPerElement);
    elements.push_back(kRatesElement);
    elements.push_back(static_cast<std::uint8_t>(first));
    elements.insert(elements.end(), rates.begin(), rates.begin() + static_cast<std::ptrdiff_t>(first));
    if (rates.size() > first) {
        elements.push_back(kExtendedRatesElement);
        elements.push_back(static_cast<std::uint8_t>(rates.size() - first));
        elements.insert(elements.end(), rates.begin() + static_cast<std::ptrdiff_t>(first), rates.end());
    }
    return elements;
}

std::vector<std::uint8_t> RsnElement(const std::vector<std::uint8_t>& keyManagements)
{
    std::vector<std::uint8_t> body = SuiteBody(kRsnOui, kCipherCcmp, keyManagements);
    body.insert(body.end(), {0, 0}); // the RSN capabilities
    return Element(kRsnElement, body);
}

std::vector<std::uint8_t> WpaElement(const std::vector<std::uint8_t>& keyManagements)
{
    std::vector<std::uint8_t> body(kWpaOui.begin(), kWpaOui.end());
    body.push_back(1); // the WPA element's vendor type
    const std::vector<std::uint8_t> suites = SuiteBody(kWpaOui, kCipherTkip, keyManagements);
    body.insert(body.end(), suites.begin(), suites.end());
    return Element(kVendorElement, body);
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> lists)
{
    std::vector<std::uint8_t> joined;
    for (const auto& list : lists)
        joined.insert(joined.end(), list.begin(), list.end());
    return joined;
}

NetlinkMessage FamilyReply(int family)
{
    MessagePtr message = Generic(GENL_ID_CTRL, CTRL_CMD_NEWFAMILY);
    nla_put_string(message.get(), CTRL_ATTR_FAMILY_NAME, "nl80211");
    nla_put_u16(message.get(), CTRL_ATTR_FAMILY_ID, static_cast<std::uint16_t>(family));
    return driver::kernel::BytesOf(message.get());
}

NetlinkMessage InterfaceReply(const Interface& interface)
{
    MessagePtr message = Generic(kFamily, NL80211_CMD_NEW_INTERFACE);
    nla_put_u32(message.get(), NL80211_ATTR_IFINDEX, static_cast<std::uint32_t>(interface.ifindex));
    nla_put_string(message.get(), NL80211_ATTR_IFNAME, interface.name.c_str());
    nla_put(message.get(), NL80211_ATTR_MAC, 6, interface.mac.data());
    nla_put_u32(message.get(), NL80211_ATTR_IFTYPE, interface.type);
    nla_put_u32(message.get(), NL80211_ATTR_WIPHY, interface.wiphy);
    if (interface.frequencyMhz != 0)
        nla_put_u32(message.get(), NL80211_ATTR_WIPHY_FREQ, interface.frequencyMhz);
    if (!interface.ssid.empty())
        nla_put(message.get(), NL80211_ATTR_SSID, static_cast<int>(interface.ssid.size()), interface.ssid.data());
    return driver::kernel::BytesOf(message.get());
}

NetlinkMessage ScanReply(const Bss& bss, int ifindex)
{
    MessagePtr message = Generic(kFamily, NL80211_CMD_NEW_SCAN_RESULTS, NLM_F_MULTI);
    nl_msg* m = message.get();
    nla_put_u32(m, NL80211_ATTR_IFINDEX, static_cast<std::uint32_t>(ifindex));
    nlattr* nest = nla_nest_start(m, NL80211_ATTR_BSS);
    nla_put(m, NL80211_BSS_BSSID, 6, bss.bssid.data());
    nla_put_u32(m, NL80211_BSS_FREQUENCY, bss.frequencyMhz);
    nla_put_u16(m, NL80211_BSS_BEACON_INTERVAL, bss.beaconInterval);
    nla_put_u16(m, NL80211_BSS_CAPABILITY, bss.capability);
    if (bss.signalMbm)
        nla_put_u32(m, NL80211_BSS_SIGNAL_MBM, static_cast<std::uint32_t>(*bss.signalMbm));
    if (bss.signalUnspec)
        nla_put_u8(m, NL80211_BSS_SIGNAL_UNSPEC, *bss.signalUnspec);
    nla_put(m, bss.beaconElements ? NL80211_BSS_BEACON_IES : NL80211_BSS_INFORMATION_ELEMENTS,
            static_cast<int>(bss.elements.size()), bss.elements.data());
    if (bss.status)
        nla_put_u32(m, NL80211_BSS_STATUS, *bss.status);
    nla_nest_end(m, nest);
    return driver::kernel::BytesOf(m);
}

std::vector<std::uint8_t> ScanAttributes(const Bss& bss, int ifindex)
{
    const NetlinkMessage message = ScanReply(bss, ifindex);
    const auto attributes = driver::kernel::GenericAttributes(message);
    return {attributes.begin(), attributes.end()};
}

NetlinkMessage StationReply(const Station& station, const Mac& peer, int ifindex)
{
    MessagePtr message = Generic(kFamily, NL80211_CMD_NEW_STATION);
    nl_msg* m = message.get();
    nla_put_u32(m, NL80211_ATTR_IFINDEX, static_cast<std::uint32_t>(ifindex));
    nla_put(m, NL80211_ATTR_MAC, 6, peer.data());
    nlattr* info = nla_nest_start(m, NL80211_ATTR_STA_INFO);
    if (station.signalDbm)
        nla_put_u8(m, NL80211_STA_INFO_SIGNAL, static_cast<std::uint8_t>(*station.signalDbm));
    for (const auto& [attribute, bitrate] : {std::pair{NL80211_STA_INFO_TX_BITRATE, station.txBitrate},
                                             std::pair{NL80211_STA_INFO_RX_BITRATE, station.rxBitrate}}) {
        if (bitrate == 0)
            continue;
        nlattr* rate = nla_nest_start(m, attribute);
        nla_put_u32(m, NL80211_RATE_INFO_BITRATE32, bitrate);
        nla_nest_end(m, rate);
    }
    nla_put_u32(m, NL80211_STA_INFO_TX_FAILED, station.txFailed);
    nla_put_u32(m, NL80211_STA_INFO_TX_RETRIES, station.txRetries);
    if (station.beaconLoss)
        nla_put_u32(m, NL80211_STA_INFO_BEACON_LOSS, *station.beaconLoss);
    if (station.connectedSeconds)
        nla_put_u32(m, NL80211_STA_INFO_CONNECTED_TIME, *station.connectedSeconds);
    nla_nest_end(m, info);
    return driver::kernel::BytesOf(m);
}

NetlinkMessage PowerSaveReply(bool on)
{
    MessagePtr message = Generic(kFamily, NL80211_CMD_GET_POWER_SAVE);
    nla_put_u32(message.get(), NL80211_ATTR_PS_STATE, on ? NL80211_PS_ENABLED : NL80211_PS_DISABLED);
    return driver::kernel::BytesOf(message.get());
}

NetlinkMessage LinkReply(const Counters& counters, int ifindex)
{
    MessagePtr message(nlmsg_alloc(), nlmsg_free);
    nl_msg* m = message.get();
    nlmsg_put(m, 0, 1, RTM_NEWLINK, 0, 0);
    ifinfomsg link{};
    link.ifi_index = ifindex;
    link.ifi_flags = counters.up ? IFF_UP : 0;
    nlmsg_append(m, &link, sizeof link, NLMSG_ALIGNTO);
    rtnl_link_stats64 stats{};
    stats.rx_packets = counters.rxPackets;
    stats.tx_packets = counters.txPackets;
    stats.rx_bytes = counters.rxBytes;
    stats.tx_bytes = counters.txBytes;
    stats.rx_errors = counters.rxErrors;
    stats.tx_errors = counters.txErrors;
    stats.rx_crc_errors = counters.rxCrcErrors;
    stats.multicast = counters.multicast;
    nla_put(m, IFLA_STATS64, sizeof stats, &stats);
    return driver::kernel::BytesOf(m);
}

NetlinkReply StandInKernel::Exchange(int protocol, const NetlinkMessage& request)
{
    m_requests.emplace_back(protocol, request);
    int command = -2;
    if (request.size() >= NLMSG_HDRLEN) {
        nlmsghdr header;
        std::memcpy(&header, request.data(), sizeof header);
        if (protocol == NETLINK_ROUTE)
            command = header.nlmsg_type;
        else if (header.nlmsg_type == GENL_ID_CTRL)
            command = kFamilyRequest;
        else
            command = driver::kernel::GenericCommand(request);
    }
    const auto it = m_answers.find({protocol, command});
    if (it == m_answers.end())
        return NetlinkReply{-EOPNOTSUPP, {}};
    return it->second;
}

std::vector<int> StandInKernel::Commands() const
{
    std::vector<int> commands;
    for (const auto& [protocol, request] : m_requests) {
        nlmsghdr header;
        std::memcpy(&header, request.data(), sizeof header);
        commands.push_back(protocol == NETLINK_ROUTE               ? header.nlmsg_type
                               : header.nlmsg_type == GENL_ID_CTRL ? kFamilyRequest
                                                                   : driver::kernel::GenericCommand(request));
    }
    return commands;
}

} // namespace nlbuild
