// The kernel port's exchanges that are not netlink: /dev/rfkill, the phy's rfkill switch in sysfs and the
// ethtool driver information. Each opens what it needs and closes it again: they are rare (a click on the
// Radio page, the About page opening), and a device opened once would miss a change of its permissions.
#include "driver/linux/KernelPort.h"

#include "platform/pcandis4/UniqueFd.h"

#include <fcntl.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace driver::kernel {

namespace {

constexpr char kRfkillDevice[] = "/dev/rfkill";
constexpr char kPhys[] = "/sys/class/ieee80211";
constexpr std::string_view kRfkillPrefix = "rfkill";
// Longer than any rfkill event a kernel writes: a read returns one event and cuts what does not fit.
constexpr std::size_t kEventRoom = 64;

std::optional<std::uint32_t> Decimal(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> PhyIndex(const std::filesystem::path& phy)
{
    std::ifstream in(phy / "index");
    std::string text;
    if (!(in >> text))
        return std::nullopt;
    return Decimal(text);
}

// The rfkillN entry of a phy's folder.
int SwitchIn(const std::filesystem::path& phy)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(phy, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kRfkillPrefix, 0) != 0)
            continue;
        if (const auto index = Decimal(std::string_view(name).substr(kRfkillPrefix.size()));
            index && *index <= INT32_MAX)
            return static_cast<int>(*index);
    }
    return -ENOENT;
}

} // namespace

DeviceReply KernelPort::ReadRfkill()
{
    DeviceReply reply;
    const pcandis4::UniqueFd device(::open(kRfkillDevice, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (device.Get() < 0) {
        reply.error = -errno;
        return reply;
    }
    // A reader that has just opened the device is told every switch there is, one event a read.
    for (;;) {
        DeviceRecord event(kEventRoom);
        const ssize_t length = ::read(device.Get(), event.data(), event.size());
        if (length > 0) {
            event.resize(static_cast<std::size_t>(length));
            reply.records.push_back(std::move(event));
            continue;
        }
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0 && errno != EAGAIN)
            reply.error = -errno;
        return reply;
    }
}

int KernelPort::WriteRfkill(const DeviceRecord& event)
{
    const pcandis4::UniqueFd device(::open(kRfkillDevice, O_WRONLY | O_CLOEXEC));
    if (device.Get() < 0)
        return -errno;
    const ssize_t written = ::write(device.Get(), event.data(), event.size());
    if (written < 0)
        return -errno;
    return static_cast<std::size_t>(written) == event.size() ? 0 : -EIO;
}

int KernelPort::RfkillOfPhy(std::uint32_t wiphy)
{
    std::error_code error;
    for (const auto& phy : std::filesystem::directory_iterator(kPhys, error))
        if (PhyIndex(phy.path()) == wiphy)
            return SwitchIn(phy.path());
    return -ENOENT;
}

DeviceReply KernelPort::DriverInfo(const std::string& ifname)
{
    DeviceReply reply;
    if (ifname.empty() || ifname.size() >= IFNAMSIZ) {
        reply.error = -ENODEV;
        return reply;
    }
    const pcandis4::UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0) {
        reply.error = -errno;
        return reply;
    }
    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;
    ifreq request{};
    std::memcpy(request.ifr_name, ifname.data(), ifname.size());
    request.ifr_data = reinterpret_cast<char*>(&info);
    if (::ioctl(socket.Get(), SIOCETHTOOL, &request) < 0) {
        reply.error = -errno;
        return reply;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&info);
    reply.records.emplace_back(bytes, bytes + sizeof info);
    return reply;
}

} // namespace driver::kernel
