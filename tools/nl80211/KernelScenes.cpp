// The two kernels the example recordings and the tests start from.
#include "KernelMessages.h"

#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <linux/rfkill.h>
#include <linux/rtnetlink.h>

#include <cerrno>

namespace nlbuild {

namespace {

const Mac kAccessPoint{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// 802.11g: the four DSSS rates as basic rates, then the eight OFDM rates.
const std::vector<std::uint8_t> kRatesG{0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};
const std::vector<std::uint8_t> kRatesB{0x82, 0x84, 0x0B, 0x16};
const std::vector<std::uint8_t> kRatesA{0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C};
constexpr std::uint16_t kEssPrivacy = 0x0011;
constexpr std::uint16_t kIbss = 0x0002;
// Key managements of the RSN element.
constexpr std::uint8_t kPsk = 2;
constexpr std::uint8_t kSae = 8;

void AnswerCommon(StandInKernel& kernel, const Interface& interface, std::vector<NetlinkMessage> scan)
{
    kernel.Answer(NETLINK_GENERIC, kFamilyRequest, {0, {FamilyReply()}});
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, {0, {InterfaceReply(interface)}});
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN, {0, std::move(scan)});
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_GET_POWER_SAVE, {0, {PowerSaveReply(false)}});
}

} // namespace

void AnswerAssociatedLaptop(StandInKernel& kernel)
{
    Interface interface;
    interface.frequencyMhz = 2437;
    interface.ssid = {'C', 'a', 'f', 0xC3, 0xA9};

    // Café keys with a shared key (WPA2), the hidden network with WEP, and the office lets WPA3 stations in
    // beside WPA2 ones.
    Bss cafe = NewBss(kAccessPoint, Concat({Elements("Caf\xC3\xA9", kRatesG), RsnElement({kPsk})}));
    cafe.capability = kEssPrivacy;
    cafe.signalMbm = -5200;
    cafe.status = NL80211_BSS_STATUS_ASSOCIATED;
    Bss hidden = NewBss({0x00, 0x11, 0x22, 0x33, 0x44, 0x66}, Elements(std::string(6, '\0'), kRatesG));
    hidden.capability = kEssPrivacy;
    hidden.signalMbm = -7100;
    hidden.frequencyMhz = 2462;
    Bss adhoc = NewBss({0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, Elements("adhoc-lab", kRatesB));
    adhoc.capability = kIbss;
    adhoc.signalUnspec = 50;
    adhoc.frequencyMhz = 2412;
    adhoc.beaconElements = true;
    Bss office = NewBss({0x00, 0x11, 0x22, 0x33, 0x44, 0x77},
                        Concat({Elements("Office-5G", kRatesA), RsnElement({kPsk, kSae})}));
    office.capability = kEssPrivacy;
    office.signalMbm = -6400;
    office.frequencyMhz = 5180;
    Bss bare = NewBss({0x00, 0x0F, 0x66, 0x01, 0x02, 0x03}, Elements("norates", {}));
    bare.signalMbm = -8800;
    bare.frequencyMhz = 2437;

    AnswerCommon(kernel, interface,
                 {ScanReply(cafe), ScanReply(hidden), ScanReply(adhoc), ScanReply(office), ScanReply(bare)});
    Station station;
    station.signalDbm = -51;
    station.txBitrate = 540;
    station.txFailed = 3;
    station.txRetries = 17;
    station.rxBitrate = 650;
    station.beaconLoss = 2;
    station.connectedSeconds = 1834;
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_GET_STATION, {0, {StationReply(station, kAccessPoint)}});
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    Counters counters;
    counters.rxPackets = 120034;
    counters.txPackets = 80021;
    counters.rxBytes = 153600000;
    counters.txBytes = 9800000;
    counters.rxErrors = 12;
    counters.txErrors = 4;
    counters.rxCrcErrors = 9;
    counters.multicast = 310;
    kernel.Answer(NETLINK_ROUTE, RTM_GETLINK, {0, {LinkReply(counters)}});
    // A laptop's switches as a kernel of today tells them (9-byte events): Bluetooth, then the phy's.
    kernel.rfkillOfPhy[0] = 1;
    kernel.rfkillRead = {0,
                         {RfkillEventRecord({0, RFKILL_TYPE_BLUETOOTH, RFKILL_OP_ADD, true, false}, 9),
                          RfkillEventRecord({1, RFKILL_TYPE_WLAN, RFKILL_OP_ADD, false, false}, 9)}};
    kernel.driverInfo["wlan0"] = {0, {DriverInfoRecord("iwlwifi", "6.1.0-13-amd64")}};
}

void AnswerIdleInterface(StandInKernel& kernel)
{
    AnswerCommon(kernel, Interface{}, {});
    // Without the right to scan, the kernel says so.
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {-EPERM, {}});
    kernel.Answer(NETLINK_ROUTE, RTM_GETLINK, {0, {LinkReply(Counters{})}});
    // Its radio is switched off, and switching it needs a right the run does not have.
    kernel.rfkillOfPhy[0] = 0;
    kernel.rfkillRead = {0, {RfkillEventRecord({0, RFKILL_TYPE_WLAN, RFKILL_OP_ADD, true, false})}};
    kernel.rfkillWriteError = -EACCES;
}

} // namespace nlbuild
