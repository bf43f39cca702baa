// Netlink messages built with libnl and read back with bounds checks: the requests the miniport sends,
// and the attribute bytes of the replies it gets.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

struct nl_msg;

namespace driver::kernel {

// A generic netlink request of `family` (flags: NLM_F_DUMP or 0); `attributes` puts its attributes.
NetlinkMessage GenericRequest(int family, std::uint8_t command, int flags,
                              const std::function<void(nl_msg*)>& attributes);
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
