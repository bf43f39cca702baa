// Netlink messages: the requests the miniport sends, built field by field as the kernel reads them, and
// the attribute bytes of the replies it gets, read back with bounds checks.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

struct nl_msg;

namespace driver::kernel {

// One attribute of a request: its type and its bytes, which the request pads to 4 bytes.
struct RequestAttribute {
    std::uint16_t type = 0;
    std::span<const std::uint8_t> bytes;
};
// A number as netlink carries it: in the host's order.
std::array<std::uint8_t, 4> U32Bytes(std::uint32_t value);
// A text attribute, with its terminating null as the kernel expects.
RequestAttribute TextAttribute(std::uint16_t type, const char* text);

// A generic netlink request of `family` (flags: NLM_F_DUMP or 0) carrying `attributes`; its sequence
// number and port id are 0, for the port to fill in.
NetlinkMessage GenericRequest(int family, std::uint8_t command, int flags,
                              std::span<const RequestAttribute> attributes = {});
// The same, written over `message`, whose room serves the next request too.
void GenericRequestInto(NetlinkMessage& message, int family, std::uint8_t command, int flags,
                        std::span<const RequestAttribute> attributes = {});
// An rtnetlink request for one link's details.
NetlinkMessage LinkRequest(int ifindex);
// RTM_NEWLINK bringing the interface up or down.
NetlinkMessage LinkUpRequest(int ifindex, bool up);
// The ifi_flags of an RTM_NEWLINK message; nothing when it is too short to hold them.
std::optional<unsigned> LinkFlags(const NetlinkMessage& message);

// The attribute bytes of a generic netlink message; empty when the headers do not fit in it.
std::span<const std::uint8_t> GenericAttributes(const NetlinkMessage& message);
// The generic netlink command of a message; -1 when its headers do not fit.
int GenericCommand(const NetlinkMessage& message);
// The attribute bytes of an rtnetlink link message (after its ifinfomsg); empty when it does not fit.
std::span<const std::uint8_t> LinkAttributes(const NetlinkMessage& message);

// The bytes of a libnl message, as a request or a reply travels.
NetlinkMessage BytesOf(nl_msg* message);

} // namespace driver::kernel
