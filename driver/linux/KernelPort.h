// The kernel behind the netlink port: a generic and a route socket of libnl, opened on first use.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <mutex>

struct nl_sock;

namespace driver::kernel {

class KernelPort final : public NetlinkPort {
public:
    KernelPort() = default;
    ~KernelPort() override;
    KernelPort(const KernelPort&) = delete;
    KernelPort& operator=(const KernelPort&) = delete;

    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;

private:
    nl_sock* Socket(int protocol);

    std::mutex mutex_;
    nl_sock* generic_ = nullptr;
    nl_sock* route_ = nullptr;
};

} // namespace driver::kernel
