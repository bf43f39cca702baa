// The one way the Linux miniport reaches the kernel: send one netlink request, get the messages that
// answer it; and the few exchanges that are not netlink (the rfkill device, the ethtool ioctl) and the
// notifications the kernel sends unasked, so that one recording holds a whole run. The kernel's sockets
// and devices, a recorder around them and a replayer of a recording implement it; the tests answer with
// messages they build themselves.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace driver::kernel {

using NetlinkMessage = std::vector<std::uint8_t>; // one whole message, netlink header first

struct NetlinkReply {
    int error = 0;                        // 0, or a negative errno the kernel answered with
    std::vector<NetlinkMessage> messages; // the data messages, without the ack or the dump's end
};

// What a device other than a netlink socket gave: each record as one read returned it.
using DeviceRecord = std::vector<std::uint8_t>;

struct DeviceReply {
    int error = 0; // 0, or the negative errno of the open, read or ioctl
    std::vector<DeviceRecord> records;
};

class NetlinkPort {
public:
    virtual ~NetlinkPort() = default;
    // protocol: NETLINK_GENERIC or NETLINK_ROUTE. Requests come whole from libnl (sequence number and
    // port id may be left 0 for the port to fill in).
    virtual NetlinkReply Exchange(int protocol, const NetlinkMessage& request) = 0;

    // The rfkill switches as /dev/rfkill tells a reader that has just opened it: one struct rfkill_event
    // per switch, of whatever length the kernel writes.
    virtual DeviceReply ReadRfkill() = 0;
    // Writes one struct rfkill_event to /dev/rfkill: 0 or the negative errno of the open or the write.
    virtual int WriteRfkill(const DeviceRecord& event) = 0;
    // The index of the rfkill switch of the wireless phy numbered `wiphy`, or a negative errno (-ENOENT:
    // the phy has none).
    virtual int RfkillOfPhy(std::uint32_t wiphy) = 0;
    // ETHTOOL_GDRVINFO of an interface: one record, the struct ethtool_drvinfo the kernel filled in.
    virtual DeviceReply DriverInfo(const std::string& ifname) = 0;
    // The notifications of nl80211's "config" and "scan" groups (protocol NETLINK_GENERIC) and of
    // rtnetlink's link group (NETLINK_ROUTE) that came since the last call; never waits. A port may
    // start listening only once a run has gone on for a while, sparing a short one the sockets: what it
    // misses then is an interface's removal, which the interface's next request hears as ENODEV.
    virtual std::vector<std::pair<int, NetlinkMessage>> Notifications() = 0;
    // Something will wait for a notification (a scan for its end): from now on none is missed.
    virtual void Listen() {}
};

} // namespace driver::kernel
