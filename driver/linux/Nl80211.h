// The nl80211 and rtnetlink requests the miniport makes, over a netlink port, and what their replies say.
// Every answer carries the kernel's error (a negative errno) or 0.
#pragma once

#include "driver/linux/Messages.h"
#include "driver/linux/NetlinkPort.h"
#include "driver/linux/ScanDump.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace driver::kernel {

using Mac = std::array<std::uint8_t, 6>;

struct InterfaceInfo {
    int ifindex = 0;
    std::string name;
    Mac mac{};
    std::uint32_t type = 0;         // NL80211_IFTYPE_*
    std::uint32_t wiphy = 0;        // the number of the interface's phy
    std::uint32_t frequencyMhz = 0; // 0 while on no channel
    std::vector<std::uint8_t> ssid; // the SSID of the link, when the kernel names it
};

struct StationInfo {
    std::optional<std::int32_t> signalDbm;
    std::uint32_t txBitrate = 0; // units of 100 kbit/s; 0 when not known
    std::uint32_t txFailed = 0;
    std::uint32_t txRetries = 0;
    std::uint32_t rxBitrate = 0; // units of 100 kbit/s; 0 when not known
    std::optional<std::uint32_t> beaconLoss;
    std::optional<std::uint32_t> connectedSeconds;
};

struct LinkCounters {
    std::uint64_t rxPackets = 0, txPackets = 0, rxBytes = 0, txBytes = 0;
    std::uint64_t rxErrors = 0, txErrors = 0, rxCrcErrors = 0, multicast = 0;
    bool up = false; // the interface is administratively up (IFF_UP)
};

template <typename T>
struct Answer {
    int error = 0;
    T value{};
};

class Nl80211 {
public:
    explicit Nl80211(std::shared_ptr<NetlinkPort> port) : m_port(std::move(port)) {}

    // The nl80211 family's id (resolved once), or the negative error of a kernel without it.
    int Family();
    Answer<std::vector<InterfaceInfo>> Interfaces();
    Answer<InterfaceInfo> Interface(int ifindex);
    Answer<std::vector<ScanEntry>> Scan(int ifindex);
    // The scan dump's messages, one NL80211_CMD_NEW_SCAN_RESULTS a BSS, for a reader that needs only some.
    Answer<std::vector<NetlinkMessage>> ScanResults(int ifindex);
    Answer<StationInfo> Station(int ifindex, const Mac& peer);
    // Starts a scan, the port listening first for its end.
    int TriggerScan(int ifindex);
    Answer<bool> PowerSave(int ifindex);
    int SetPowerSave(int ifindex, bool on);
    Answer<LinkCounters> Counters(int ifindex);
    // Brings the interface up or down (needs CAP_NET_ADMIN).
    int SetLinkUp(int ifindex, bool up);
    // The port, for the exchanges that are not nl80211's.
    NetlinkPort& Port() { return *m_port; }

    // The entries of a scan dump's messages, in the kernel's order; messages without a usable BSS are left out.
    static std::vector<ScanEntry> ScanEntries(const std::vector<NetlinkMessage>& messages);

private:
    // A request of the interface, with one more attribute where the command needs it.
    NetlinkReply Generic(std::uint8_t command, int flags, int ifindex, std::optional<RequestAttribute> more = {});

    std::shared_ptr<NetlinkPort> m_port;
    // The family's id or the lasting error, once known; the lock keeps a second asker from asking again.
    static constexpr int kNotKept = std::numeric_limits<int>::min();
    std::mutex m_mutex;
    std::atomic<int> m_keptFamily{kNotKept};
};

} // namespace driver::kernel
