#include "driver/linux/Messages.h"

#include <linux/genetlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <cstring>
#include <memory>

namespace driver::kernel {

namespace {

using MessagePtr = std::unique_ptr<nl_msg, void (*)(nl_msg*)>;

// A request carries a header, a few numbers, a name or an address: a page for each one, as libnl's
// default gives, is cleared for nothing on every request.
constexpr std::size_t kRequestRoom = 512;

MessagePtr NewMessage()
{
    return MessagePtr(nlmsg_alloc_size(kRequestRoom), nlmsg_free);
}

// The payload after the netlink header, when the header's length is the message's own.
std::span<const std::uint8_t> Payload(const NetlinkMessage& message)
{
    if (message.size() < NLMSG_HDRLEN)
        return {};
    nlmsghdr header;
    std::memcpy(&header, message.data(), sizeof header);
    if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > message.size())
        return {};
    return std::span<const std::uint8_t>(message).subspan(NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN);
}

} // namespace

NetlinkMessage BytesOf(nl_msg* message)
{
    const nlmsghdr* header = nlmsg_hdr(message);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
    return NetlinkMessage(bytes, bytes + header->nlmsg_len);
}

NetlinkMessage GenericRequest(int family, std::uint8_t command, int flags,
                              const std::function<void(nl_msg*)>& attributes)
{
    MessagePtr message = NewMessage();
    if (!message || genlmsg_put(message.get(), NL_AUTO_PORT, NL_AUTO_SEQ, family, 0, flags, command, 0) == nullptr)
        return {};
    if (attributes)
        attributes(message.get());
    return BytesOf(message.get());
}

namespace {

NetlinkMessage RouteLinkMessage(int type, const ifinfomsg& link)
{
    MessagePtr message = NewMessage();
    if (!message || nlmsg_put(message.get(), NL_AUTO_PORT, NL_AUTO_SEQ, type, 0, 0) == nullptr)
        return {};
    if (nlmsg_append(message.get(), const_cast<ifinfomsg*>(&link), sizeof link, NLMSG_ALIGNTO) != 0)
        return {};
    return BytesOf(message.get());
}

} // namespace

NetlinkMessage LinkRequest(int ifindex)
{
    ifinfomsg link{};
    link.ifi_family = AF_UNSPEC;
    link.ifi_index = ifindex;
    return RouteLinkMessage(RTM_GETLINK, link);
}

NetlinkMessage LinkUpRequest(int ifindex, bool up)
{
    ifinfomsg link{};
    link.ifi_family = AF_UNSPEC;
    link.ifi_index = ifindex;
    link.ifi_flags = up ? IFF_UP : 0;
    link.ifi_change = IFF_UP;
    return RouteLinkMessage(RTM_NEWLINK, link);
}

std::optional<unsigned> LinkFlags(const NetlinkMessage& message)
{
    const auto payload = Payload(message);
    if (payload.size() < sizeof(ifinfomsg))
        return std::nullopt;
    ifinfomsg link;
    std::memcpy(&link, payload.data(), sizeof link);
    return link.ifi_flags;
}

std::span<const std::uint8_t> GenericAttributes(const NetlinkMessage& message)
{
    const auto payload = Payload(message);
    if (payload.size() < GENL_HDRLEN)
        return {};
    return payload.subspan(GENL_HDRLEN);
}

int GenericCommand(const NetlinkMessage& message)
{
    const auto payload = Payload(message);
    return payload.size() < GENL_HDRLEN ? -1 : payload[0];
}

std::span<const std::uint8_t> LinkAttributes(const NetlinkMessage& message)
{
    const auto payload = Payload(message);
    const std::size_t header = NLMSG_ALIGN(sizeof(ifinfomsg));
    if (payload.size() < header)
        return {};
    return payload.subspan(header);
}

} // namespace driver::kernel
