// Kernel replies built with libnl to the uapi layout, as nl80211 and rtnetlink send them: for the tests,
// the benchmarks, the fuzz seeds and the example recordings. And a stand-in kernel that answers requests
// with them by command.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <array>
#include <cstdint>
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
    std::uint32_t type = 2;                      // NL80211_IFTYPE_STATION
    std::uint32_t frequencyMhz = 0;
    std::vector<std::uint8_t> ssid;
};

struct Bss {
    Mac bssid{};
    std::vector<std::uint8_t> elements;          // the information elements, as sent
    bool beaconElements = false;                 // sent as BEACON_IES instead of INFORMATION_ELEMENTS
    std::uint16_t capability = 0x0001;           // ESS
    std::optional<std::int32_t> signalMbm;
    std::optional<std::uint8_t> signalUnspec;
    std::uint32_t frequencyMhz = 2437;
    std::uint16_t beaconInterval = 100;
    std::optional<std::uint32_t> status;         // NL80211_BSS_STATUS_*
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
    std::uint32_t txBitrate = 0;                 // 100 kbit/s; 0: no rate attribute
    std::uint32_t txFailed = 0;
    std::uint32_t txRetries = 0;
};

struct Counters {
    std::uint64_t rxPackets = 0, txPackets = 0, rxBytes = 0, txBytes = 0;
    std::uint64_t rxErrors = 0, txErrors = 0, rxCrcErrors = 0, multicast = 0;
};

// Information elements: an SSID element, then the rates (at most 8 in Supported Rates, the rest in
// Extended Supported Rates).
std::vector<std::uint8_t> Elements(const std::string& ssid, const std::vector<std::uint8_t>& rates);

NetlinkMessage FamilyReply(int family = kFamily);
NetlinkMessage InterfaceReply(const Interface& interface);
NetlinkMessage ScanReply(const Bss& bss, int ifindex = 3);
// A scan message's attribute bytes alone, as the converter reads them.
std::vector<std::uint8_t> ScanAttributes(const Bss& bss, int ifindex = 3);
NetlinkMessage StationReply(const Station& station, const Mac& peer, int ifindex = 3);
NetlinkMessage PowerSaveReply(bool on);
NetlinkMessage LinkReply(const Counters& counters, int ifindex = 3);

// Answers requests by protocol and command (generic: the genl command, or kFamilyRequest for the family;
// route: the message type) and
// keeps every request it was sent. A command it was given no answer for gets -EOPNOTSUPP.
// The command under which the stand-in kernel answers the request for the nl80211 family's number.
inline constexpr int kFamilyRequest = -1;

class StandInKernel final : public driver::kernel::NetlinkPort {
public:
    void Answer(int protocol, int command, NetlinkReply reply) { answers_[{protocol, command}] = std::move(reply); }
    NetlinkReply Exchange(int protocol, const NetlinkMessage& request) override;

    const std::vector<std::pair<int, NetlinkMessage>>& requests() const { return requests_; }
    // The commands sent, in order (generic: genl command; route: message type).
    std::vector<int> Commands() const;

private:
    std::map<std::pair<int, int>, NetlinkReply> answers_;
    std::vector<std::pair<int, NetlinkMessage>> requests_;
};

// The stand-in kernel of a laptop associated with "Café" (UTF-8) among four other networks.
void AnswerAssociatedLaptop(StandInKernel& kernel);
// The stand-in kernel of an interface on no network that has found none.
void AnswerIdleInterface(StandInKernel& kernel);

} // namespace nlbuild
