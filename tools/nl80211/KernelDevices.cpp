// The stand-in kernel's devices that are not netlink, and the notifications of an interface that went away
// and of a scan that ended.
#include "KernelMessages.h"

#include "driver/linux/Messages.h"
#include "driver/linux/Rfkill.h"

#include <linux/ethtool.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <linux/rfkill.h>
#include <linux/rtnetlink.h>
#include <netlink/attr.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nlbuild {

NetlinkMessage DelInterfaceNotification(int ifindex, const std::string& name)
{
    std::unique_ptr<nl_msg, void (*)(nl_msg*)> message(nlmsg_alloc(), nlmsg_free);
    genlmsg_put(message.get(), 0, 0, kFamily, 0, 0, NL80211_CMD_DEL_INTERFACE, 1);
    nla_put_u32(message.get(), NL80211_ATTR_IFINDEX, static_cast<std::uint32_t>(ifindex));
    nla_put_string(message.get(), NL80211_ATTR_IFNAME, name.c_str());
    return driver::kernel::BytesOf(message.get());
}

NetlinkMessage ScanEndedNotification(int ifindex, bool aborted)
{
    std::unique_ptr<nl_msg, void (*)(nl_msg*)> message(nlmsg_alloc(), nlmsg_free);
    genlmsg_put(message.get(), 0, 0, kFamily, 0, 0, aborted ? NL80211_CMD_SCAN_ABORTED : NL80211_CMD_NEW_SCAN_RESULTS,
                1);
    nla_put_u32(message.get(), NL80211_ATTR_IFINDEX, static_cast<std::uint32_t>(ifindex));
    return driver::kernel::BytesOf(message.get());
}

NetlinkMessage DelLinkNotification(int ifindex)
{
    std::unique_ptr<nl_msg, void (*)(nl_msg*)> message(nlmsg_alloc(), nlmsg_free);
    nlmsg_put(message.get(), 0, 0, RTM_DELLINK, 0, 0);
    ifinfomsg link{};
    link.ifi_index = ifindex;
    nlmsg_append(message.get(), &link, sizeof link, NLMSG_ALIGNTO);
    return driver::kernel::BytesOf(message.get());
}

DeviceRecord RfkillEventRecord(const RfkillSwitch& state, std::size_t length)
{
    rfkill_event_ext event{};
    event.idx = state.index;
    event.type = state.type;
    event.op = state.op;
    event.soft = state.soft ? 1 : 0;
    event.hard = state.hard ? 1 : 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&event);
    DeviceRecord record(length);
    std::copy_n(bytes, std::min(length, sizeof event), record.begin());
    return record;
}

DeviceRecord DriverInfoRecord(const std::string& driver, const std::string& version)
{
    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;
    std::memcpy(info.driver, driver.data(), std::min(driver.size(), sizeof info.driver - 1));
    std::memcpy(info.version, version.data(), std::min(version.size(), sizeof info.version - 1));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&info);
    return {bytes, bytes + sizeof info};
}

int StandInKernel::WriteRfkill(const DeviceRecord& event)
{
    rfkillWrites.push_back(event);
    if (rfkillWriteError != 0)
        return rfkillWriteError;
    const auto written = driver::kernel::ParseRfkillEvent(event);
    if (!written)
        return -EINVAL;
    const auto before = driver::kernel::SwitchState(rfkillRead.records, written->index);
    if (!before)
        return 0;
    RfkillSwitch after{written->index, before->type, RFKILL_OP_CHANGE, written->soft, before->hard};
    rfkillRead.records.push_back(RfkillEventRecord(after));
    return 0;
}

int StandInKernel::RfkillOfPhy(std::uint32_t wiphy)
{
    const auto it = rfkillOfPhy.find(wiphy);
    return it == rfkillOfPhy.end() ? -ENOENT : it->second;
}

DeviceReply StandInKernel::DriverInfo(const std::string& ifname)
{
    const auto it = driverInfo.find(ifname);
    return it == driverInfo.end() ? DeviceReply{-EOPNOTSUPP, {}} : it->second;
}

} // namespace nlbuild
