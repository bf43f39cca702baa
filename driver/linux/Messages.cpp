#include "driver/linux/Messages.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netlink/msg.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace driver::kernel {

namespace {

// A request of `payload` bytes after its header, all zero (so is the padding), with its header filled in;
// the sequence number and port id are left for the port.
void NewRequestInto(NetlinkMessage& message, std::uint16_t type, std::uint16_t flags, std::size_t payload)
{
    message.assign(NLMSG_HDRLEN + payload, 0);
    nlmsghdr header{};
    header.nlmsg_len = static_cast<std::uint32_t>(message.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    std::memcpy(message.data(), &header, sizeof header);
}

NetlinkMessage NewRequest(std::uint16_t type, std::uint16_t flags, std::size_t payload)
{
    NetlinkMessage message;
    NewRequestInto(message, type, flags, payload);
    return message;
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

NetlinkMessage RouteLinkMessage(std::uint16_t type, const ifinfomsg& link)
{
    NetlinkMessage message = NewRequest(type, 0, NLMSG_ALIGN(sizeof link));
    std::memcpy(message.data() + NLMSG_HDRLEN, &link, sizeof link);
    return message;
}

} // namespace

NetlinkMessage BytesOf(nl_msg* message)
{
    const nlmsghdr* header = nlmsg_hdr(message);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
    return NetlinkMessage(bytes, bytes + header->nlmsg_len);
}

std::array<std::uint8_t, 4> U32Bytes(std::uint32_t value)
{
    std::array<std::uint8_t, 4> bytes;
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

RequestAttribute TextAttribute(std::uint16_t type, const char* text)
{
    return {type, {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text) + 1}};
}

NetlinkMessage GenericRequest(int family, std::uint8_t command, int flags, std::span<const RequestAttribute> attributes)
{
    NetlinkMessage message;
    GenericRequestInto(message, family, command, flags, attributes);
    return message;
}

void GenericRequestInto(NetlinkMessage& message, int family, std::uint8_t command, int flags,
                        std::span<const RequestAttribute> attributes)
{
    std::size_t payload = GENL_HDRLEN;
    for (const RequestAttribute& attribute : attributes)
        payload += NLA_ALIGN(NLA_HDRLEN + attribute.bytes.size());
    NewRequestInto(message, static_cast<std::uint16_t>(family), static_cast<std::uint16_t>(flags), payload);
    genlmsghdr generic{};
    generic.cmd = command;
    std::memcpy(message.data() + NLMSG_HDRLEN, &generic, sizeof generic);
    std::size_t at = NLMSG_HDRLEN + GENL_HDRLEN;
    for (const RequestAttribute& attribute : attributes) {
        nlattr header{};
        header.nla_len = static_cast<std::uint16_t>(NLA_HDRLEN + attribute.bytes.size());
        header.nla_type = attribute.type;
        std::memcpy(message.data() + at, &header, sizeof header);
        std::copy(attribute.bytes.begin(), attribute.bytes.end(),
                  message.begin() + static_cast<std::ptrdiff_t>(at + NLA_HDRLEN));
        at += NLA_ALIGN(header.nla_len);
    }
}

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
