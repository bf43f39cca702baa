// The Linux miniport's parsers of the other bytes the kernel gives: the first byte chooses what the rest
// is: 0 rfkill events (each prefixed by its one-byte length), 1 an ethtool driver information record,
// 2 a generic netlink notification, 3 an rtnetlink notification.
#include "driver/linux/DriverVersion.h"
#include "driver/linux/Notifications.h"
#include "driver/linux/Rfkill.h"

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Events(std::span<const std::uint8_t> bytes)
{
    std::vector<driver::kernel::DeviceRecord> events;
    while (!bytes.empty()) {
        const std::size_t length = std::min<std::size_t>(bytes[0], bytes.size() - 1);
        events.emplace_back(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(length));
        bytes = bytes.subspan(1 + length);
    }
    for (const auto& event : events)
        if (const auto parsed = driver::kernel::ParseRfkillEvent(event)) {
            const auto state = driver::kernel::SwitchState(events, parsed->index);
            if (state && state->index != parsed->index)
                std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Events(rest);
        break;
    case 1: {
        const std::string version = driver::kernel::DriverInfoVersion(rest);
        // The version field is 32 bytes: nothing longer comes out of it.
        if (version.size() > 32)
            std::abort();
        driver::kernel::VendorVersionWord(version);
        driver::kernel::VendorVersionWord(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
        break;
    }
    default: {
        const driver::kernel::NetlinkMessage message(rest.begin(), rest.end());
        const int protocol = data[0] % 4 == 2 ? NETLINK_GENERIC : NETLINK_ROUTE;
        const auto ifindex = driver::kernel::RemovedInterface(protocol, message);
        if (ifindex && *ifindex <= 0)
            std::abort();
        const auto scanned = driver::kernel::ScanEndedInterface(protocol, message);
        if (scanned && (*scanned <= 0 || protocol != NETLINK_GENERIC))
            std::abort();
        break;
    }
    }
    return 0;
}
