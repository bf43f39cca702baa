#include "driver/linux/Notifications.h"

#include "driver/linux/Attributes.h"
#include "driver/linux/Messages.h"

#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace driver::kernel {

namespace {

bool Whole(const NetlinkMessage& message, nlmsghdr& header)
{
    if (message.size() < NLMSG_HDRLEN)
        return false;
    std::memcpy(&header, message.data(), sizeof header);
    return header.nlmsg_len <= message.size();
}

// The interface an nl80211 notification of one of `commands` names.
std::optional<int> GenericInterface(int protocol, const NetlinkMessage& message, std::initializer_list<int> commands)
{
    nlmsghdr header;
    if (protocol != NETLINK_GENERIC || !Whole(message, header))
        return std::nullopt;
    const int command = GenericCommand(message);
    if (std::find(commands.begin(), commands.end(), command) == commands.end())
        return std::nullopt;
    const AttributeTable attributes(GenericAttributes(message), NL80211_ATTR_IFINDEX);
    const auto ifindex = Value<std::uint32_t>(attributes[NL80211_ATTR_IFINDEX]);
    if (!ifindex || *ifindex == 0 || *ifindex > static_cast<std::uint32_t>(INT32_MAX))
        return std::nullopt;
    return static_cast<int>(*ifindex);
}

} // namespace

std::optional<int> ScanEndedInterface(int protocol, const NetlinkMessage& message)
{
    return GenericInterface(protocol, message, {NL80211_CMD_NEW_SCAN_RESULTS, NL80211_CMD_SCAN_ABORTED});
}

std::optional<int> RemovedInterface(int protocol, const NetlinkMessage& message)
{
    nlmsghdr header;
    if (!Whole(message, header))
        return std::nullopt;
    if (protocol == NETLINK_ROUTE) {
        if (header.nlmsg_type != RTM_DELLINK || header.nlmsg_len < NLMSG_HDRLEN + sizeof(ifinfomsg))
            return std::nullopt;
        ifinfomsg link;
        std::memcpy(&link, message.data() + NLMSG_HDRLEN, sizeof link);
        return link.ifi_index > 0 ? std::optional(link.ifi_index) : std::nullopt;
    }
    return GenericInterface(protocol, message, {NL80211_CMD_DEL_INTERFACE});
}

} // namespace driver::kernel
