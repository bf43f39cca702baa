// The replayer over a recording from outside: whatever the text, it is refused with a file and line or
// loaded, and a loaded one answers every kind of exchange without reading past what it holds.
#include "driver/linux/Replay.h"

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto loaded = driver::kernel::ReplayPort::Parse("fuzz.jsonl", in, [](const std::string&) {});
    if (!loaded.port) {
        if (loaded.error.rfind("fuzz.jsonl:", 0) != 0)
            std::abort();
        return 0;
    }
    driver::kernel::ReplayPort& replay = *loaded.port;
    // A family request and a dump of interfaces, as every run starts.
    const driver::kernel::NetlinkMessage family{0x14, 0, 0, 0, 0x10, 0, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0};
    for (int round = 0; round < 2; ++round) {
        replay.Exchange(NETLINK_GENERIC, family);
        replay.ReadRfkill();
        replay.WriteRfkill({0, 0, 0, 0, 1, 2, 1, 0});
        replay.RfkillOfPhy(0);
        replay.DriverInfo("wlan0");
        for (const auto& [protocol, message] : replay.Notifications())
            if (message.size() < NLMSG_HDRLEN)
                std::abort();
    }
    return 0;
}
