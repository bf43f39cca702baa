// The one way the Linux miniport reaches the kernel: send one netlink request, get the messages that
// answer it. The kernel's sockets, a recorder around them and a replayer of a recording implement it; the
// tests answer with messages they build themselves.
#pragma once

#include <cstdint>
#include <vector>

namespace driver::kernel {

using NetlinkMessage = std::vector<std::uint8_t>;   // one whole message, netlink header first

struct NetlinkReply {
    int error = 0;                          // 0, or a negative errno the kernel answered with
    std::vector<NetlinkMessage> messages;   // the data messages, without the ack or the dump's end
};

class NetlinkPort {
public:
    virtual ~NetlinkPort() = default;
    // protocol: NETLINK_GENERIC or NETLINK_ROUTE. Requests come whole from libnl (sequence number and
    // port id may be left 0 for the port to fill in).
    virtual NetlinkReply Exchange(int protocol, const NetlinkMessage& request) = 0;
};

} // namespace driver::kernel
