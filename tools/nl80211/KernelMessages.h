// Kernel replies built with libnl to the uapi layout, as nl80211 and rtnetlink send them: for the tests,
// the benchmarks, the fuzz seeds and the example recordings. And a stand-in kernel that answers requests
// with them by command.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nlbuild {

using driver::kernel::NetlinkMessage;
using driver::kernel::NetlinkReply;
using Mac = std::array<std::uint8_t, 6>;

// The family number the stand-in kernel gives nl80211.
inline constexpr int kFamily = 0x1C;

struct Interface {
    int ifindex = 3;
    std::string name = "wlan0";
    Mac mac{0x00, 0x21, 0x6A, 0x11, 0x22, 0x33};
    std::uint32_t type = 2; // NL80211_IFTYPE_STATION
    std::uint32_t wiphy = 0;
    std::uint32_t frequencyMhz = 0;
    std::vector<std::uint8_t> ssid;
};

struct Bss {
    Mac bssid{};
    std::vector<std::uint8_t> elements; // the information elements, as sent
    bool beaconElements = false;        // sent as BEACON_IES instead of INFORMATION_ELEMENTS
    std::uint16_t capability = 0x0001;  // ESS
    std::optional<std::int32_t> signalMbm;
    std::optional<std::uint8_t> signalUnspec;
    std::uint32_t frequencyMhz = 2437;
    std::uint16_t beaconInterval = 100;
    std::optional<std::uint32_t> status; // NL80211_BSS_STATUS_*
};

inline Bss NewBss(const Mac& bssid, std::vector<std::uint8_t> elements)
{
    Bss bss;
    bss.bssid = bssid;
    bss.elements = std::move(elements);
    return bss;
}

struct Station {
    std::optional<std::int8_t> signalDbm;
    std::uint32_t txBitrate = 0; // 100 kbit/s; 0: no rate attribute
    std::uint32_t txFailed = 0;
    std::uint32_t txRetries = 0;
    std::uint32_t rxBitrate = 0; // 100 kbit/s; 0: no rate attribute
    std::optional<std::uint32_t> beaconLoss;
    std::optional<std::uint32_t> connectedSeconds;
};

struct Counters {
    std::uint64_t rxPackets = 0, txPackets = 0, rxBytes = 0, txBytes = 0;
    std::uint64_t rxErrors = 0, txErrors = 0, rxCrcErrors = 0, multicast = 0;
    bool up = false; // IFF_UP in the link's flags
};

// Information elements: an SSID element, then the rates (at most 8 in Supported Rates, the rest in
// Extended Supported Rates).
std::vector<std::uint8_t> Elements(const std::string& ssid, const std::vector<std::uint8_t>& rates);
// An RSN element: CCMP as group and pairwise cipher, the key managements of 00-0F-AC by type (1 802.1X,
// 2 PSK, 8 SAE, 18 OWE, ...), then the capabilities.
std::vector<std::uint8_t> RsnElement(const std::vector<std::uint8_t>& keyManagements);
// A WPA element (vendor 00-50-F2, type 1): TKIP as group and pairwise cipher, then the key managements of
// 00-50-F2 by type (1 802.1X, 2 PSK).
std::vector<std::uint8_t> WpaElement(const std::vector<std::uint8_t>& keyManagements);
// The element lists one after the other.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> lists);

NetlinkMessage FamilyReply(int family = kFamily);
NetlinkMessage InterfaceReply(const Interface& interface);
NetlinkMessage ScanReply(const Bss& bss, int ifindex = 3);
// A scan message's attribute bytes alone, as the converter reads them.
std::vector<std::uint8_t> ScanAttributes(const Bss& bss, int ifindex = 3);
NetlinkMessage StationReply(const Station& station, const Mac& peer, int ifindex = 3);
NetlinkMessage PowerSaveReply(bool on);
NetlinkMessage LinkReply(const Counters& counters, int ifindex = 3);
// The notifications of an interface that went away: nl80211's and rtnetlink's.
NetlinkMessage DelInterfaceNotification(int ifindex = 3, const std::string& name = "wlan0");
NetlinkMessage DelLinkNotification(int ifindex = 3);
// nl80211's notification that an interface's scan ended: its results are in, or it was aborted.
NetlinkMessage ScanEndedNotification(int ifindex = 3, bool aborted = false);

// Records of the devices that are not netlink.
using driver::kernel::DeviceRecord;
using driver::kernel::DeviceReply;
struct RfkillSwitch {
    std::uint32_t index = 1;
    std::uint8_t type = 1; // RFKILL_TYPE_WLAN
    std::uint8_t op = 0;   // RFKILL_OP_ADD
    bool soft = false;
    bool hard = false;
};
// An rfkill event of `length` bytes (8 is the first version; the kernel writes longer ones now, and a
// shorter one is what a broken device would give).
DeviceRecord RfkillEventRecord(const RfkillSwitch& state, std::size_t length = 8);
// A struct ethtool_drvinfo naming the driver and its version.
DeviceRecord DriverInfoRecord(const std::string& driver, const std::string& version);

// Answers requests by protocol and command (generic: the genl command, or kFamilyRequest for the family;
// route: the message type) and
// keeps every request it was sent. A command it was given no answer for gets -EOPNOTSUPP.
// The command under which the stand-in kernel answers the request for the nl80211 family's number.
inline constexpr int kFamilyRequest = -1;

class StandInKernel final : public driver::kernel::NetlinkPort {
public:
    void Answer(int protocol, int command, NetlinkReply reply) { m_answers[{protocol, command}] = std::move(reply); }
    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;

    // The rfkill device: what a reader is told, the switch of each phy (none: -ENOENT), and what a write
    // gets. A write that succeeds changes the switch's soft block, as the kernel's does.
    DeviceReply rfkillRead{-ENOENT, {}};
    std::map<std::uint32_t, int> rfkillOfPhy;
    int rfkillWriteError = 0;
    std::vector<DeviceRecord> rfkillWrites;
    // The ethtool driver information of each interface (none: -EOPNOTSUPP).
    std::map<std::string, DeviceReply> driverInfo;
    // Notifications to hand out at the next call.
    std::vector<std::pair<int, NetlinkMessage>> notifications;

    DeviceReply ReadRfkill() override { return rfkillRead; }
    int WriteRfkill(const DeviceRecord& event) override;
    int RfkillOfPhy(std::uint32_t wiphy) override;
    DeviceReply DriverInfo(const std::string& ifname) override;
    std::vector<std::pair<int, NetlinkMessage>> Notifications() override { return std::exchange(notifications, {}); }

    const std::vector<std::pair<int, NetlinkMessage>>& requests() const { return m_requests; }
    // The commands sent, in order (generic: genl command; route: message type).
    std::vector<int> Commands() const;

private:
    std::map<std::pair<int, int>, NetlinkReply> m_answers;
    std::vector<std::pair<int, NetlinkMessage>> m_requests;
};

// The stand-in kernel of a laptop associated with "Café" (UTF-8) among four other networks.
void AnswerAssociatedLaptop(StandInKernel& kernel);
// The stand-in kernel of an interface on no network that has found none.
void AnswerIdleInterface(StandInKernel& kernel);

} // namespace nlbuild
