// The kernel behind the netlink port: a generic and a route socket of libnl, opened on first use; two
// more, subscribed to nl80211's "config" and "scan" groups and rtnetlink's link group, once something
// will wait for a notification or notifications have been asked for over kListenAfter (a one-shot
// command is over long before); /dev/rfkill, opened for each read or write; sysfs for the phy's rfkill
// switch; the ethtool ioctl.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <chrono>
#include <initializer_list>
#include <mutex>
#include <optional>

struct nl_sock;

namespace driver::kernel {

class KernelPort final : public NetlinkPort {
public:
    static constexpr std::chrono::milliseconds kListenAfter{1000};

    KernelPort() = default;
    ~KernelPort() override;
    KernelPort(const KernelPort&) = delete;
    KernelPort& operator=(const KernelPort&) = delete;

    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;
    DeviceReply ReadRfkill() override;
    int WriteRfkill(const DeviceRecord& event) override;
    int RfkillOfPhy(std::uint32_t wiphy) override;
    DeviceReply DriverInfo(const std::string& ifname) override;
    std::vector<std::pair<int, NetlinkMessage>> Notifications() override;
    void Listen() override;

private:
    nl_sock* Socket(int protocol);
    // The ids of nl80211's multicast groups by name, in their order; -1 for a group the kernel lacks.
    std::vector<int> GroupIds(std::initializer_list<const char*> names);
    // Under m_listenMutex: the listeners, subscribed once.
    void Subscribe();

    std::mutex m_mutex;
    nl_sock* m_generic = nullptr;
    nl_sock* m_route = nullptr;

    std::mutex m_listenMutex;
    bool m_listening = false;
    std::optional<std::chrono::steady_clock::time_point> m_firstAsked; // for notifications, not listening yet
    nl_sock* m_genericEvents = nullptr;
    nl_sock* m_routeEvents = nullptr;
};

} // namespace driver::kernel
