#include "driver/linux/Notifications.h"

#include "driver/linux/Attributes.h"
#include "driver/linux/Messages.h"

#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <linux/rtnetlink.h>

#include <cstring>

namespace driver::kernel {

std::optional<int> RemovedInterface(int protocol, const NetlinkMessage& message)
{
    if (message.size() < NLMSG_HDRLEN)
        return std::nullopt;
    nlmsghdr header;
    std::memcpy(&header, message.data(), sizeof header);
    if (header.nlmsg_len > message.size())
        return std::nullopt;
    if (protocol == NETLINK_ROUTE) {
        if (header.nlmsg_type != RTM_DELLINK || header.nlmsg_len < NLMSG_HDRLEN + sizeof(ifinfomsg))
            return std::nullopt;
        ifinfomsg link;
        std::memcpy(&link, message.data() + NLMSG_HDRLEN, sizeof link);
        return link.ifi_index > 0 ? std::optional(link.ifi_index) : std::nullopt;
    }
    if (protocol != NETLINK_GENERIC || GenericCommand(message) != NL80211_CMD_DEL_INTERFACE)
        return std::nullopt;
    const AttributeTable attributes(GenericAttributes(message), NL80211_ATTR_MAX);
    const auto ifindex = Value<std::uint32_t>(attributes[NL80211_ATTR_IFINDEX]);
    if (!ifindex || *ifindex == 0 || *ifindex > static_cast<std::uint32_t>(INT32_MAX))
        return std::nullopt;
    return static_cast<int>(*ifindex);
}

} // namespace driver::kernel
