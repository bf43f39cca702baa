#include "driver/linux/LinuxMiniport.h"

#include "driver/base/QueryAnswer.h"
#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <linux/nl80211.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <utility>

namespace driver::kernel {

namespace {

using ndis::put_le32;
using ndis::put_le64;

constexpr std::uint32_t kMaximumTotalSize = 1514;
constexpr std::uint32_t kNetworkTypeDs = 1;
constexpr std::uint32_t kConnected = 0;
constexpr std::uint32_t kDisconnected = 1;
// The link state codes the card reports.
constexpr std::uint32_t kStateIdle = 0;
constexpr std::uint32_t kStateScanning = 1;
constexpr std::uint32_t kStateJoining = 6;
constexpr std::uint32_t kStateAssociated = 7;
constexpr std::uint32_t kStateLost = 8;
constexpr std::uint32_t kPowerOff = 0;
constexpr std::uint32_t kPowerMaximum = 2;
constexpr std::uint32_t kRoleStation = 1;
constexpr std::uint32_t kRoleAccessPoint = 2;
constexpr std::uint32_t kModeMixed = 1;
constexpr std::uint32_t kModeOfdm = 2;
// The link speed OID counts 100 bit/s; nl80211 counts 100 kbit/s.
constexpr std::uint32_t kBitrateScale = 1000;
// A scan the kernel never says the end of is taken as over after this long (a dual-band scan takes some
// ten seconds).
constexpr std::uint64_t kScanBoundMs = 20000;

MiniportReply Wide(const MiniportRequest& request, std::uint64_t value)
{
    std::uint8_t bytes[8] = {};
    put_le64(bytes, 0, value);
    return AnswerQuery(request, bytes);
}

// An interface that serves stations (an access point or a P2P group owner) has the access point's role.
std::uint32_t RoleOf(std::uint32_t iftype)
{
    return iftype == NL80211_IFTYPE_AP || iftype == NL80211_IFTYPE_P2P_GO ? kRoleAccessPoint : kRoleStation;
}

// Link quality as the kernel's wireless extensions give it (/proc/net/wireless, iwconfig): the signal
// between -110 and -40 dBm mapped onto 0..70, here as a percentage.
std::uint32_t QualityOfSignal(std::int32_t dbm)
{
    const std::int32_t clamped = std::clamp(dbm, -110, -40);
    return static_cast<std::uint32_t>((clamped + 110) * 100 / 70);
}

bool Joined(BssStatus status)
{
    return status == BssStatus::Associated || status == BssStatus::IbssJoined;
}

int ChannelOfFrequency(std::uint32_t mhz)
{
    if (mhz == 2484)
        return 14;
    if (mhz >= 2412 && mhz <= 2472)
        return static_cast<int>((mhz - 2407) / 5);
    if (mhz >= 5000 && mhz <= 5900)
        return static_cast<int>((mhz - 5000) / 5);
    return 0;
}

} // namespace

struct LinuxMiniport::Link {
    InterfaceInfo interface;
    std::optional<ScanEntry> bss; // the BSS the interface has authenticated with, associated with or joined
};

LinuxMiniport::LinuxMiniport(std::shared_ptr<Nl80211> kernel, InterfaceInfo interface, LinuxMiniportHooks hooks)
    : m_kernel(kernel),
      m_interface(std::move(interface)),
      m_hooks(std::move(hooks)),
      m_clock(m_hooks.clock ? m_hooks.clock : std::make_shared<SteadyClock>()),
      m_snapshot(std::move(kernel), m_interface.ifindex, m_clock)
{}

void LinuxMiniport::Request(const MiniportRequest& request, Completion complete)
{
    if (m_hooks.listen)
        m_hooks.listen();
    if (m_removed) {
        complete(Status(ndis::NDIS_STATUS_ADAPTER_REMOVED));
        return;
    }
    MiniportReply reply = Answer(request);
    complete(std::move(reply));
}

MiniportReply LinuxMiniport::Answer(const MiniportRequest& request)
{
    if (request.type == ndis::NDIS_REQUEST_QUERY)
        return Query(request);
    // Whatever a set changes in the kernel, the next query must see.
    MiniportReply reply = Set(request);
    m_snapshot.Drop();
    return reply;
}

void LinuxMiniport::Removed()
{
    if (!m_removed.exchange(true) && m_hooks.removed)
        m_hooks.removed();
}

void LinuxMiniport::ScanEnded()
{
    std::lock_guard lock(m_mutex);
    if (m_timingScan)
        m_lastScanMs = m_clock->NowMs() - m_scanStartedMs;
    m_timingScan = false;
    m_scanning = false;
}

bool LinuxMiniport::Scanning()
{
    std::lock_guard lock(m_mutex);
    if (m_scanning && m_clock->NowMs() - m_scanStartedMs >= kScanBoundMs)
        m_scanning = false;
    return m_scanning;
}

std::uint32_t LinuxMiniport::StatusOf(int error, const char* what, Right right)
{
    if (error == 0)
        return ndis::NDIS_STATUS_SUCCESS;
    if (error == -ENODEV) {
        Removed();
        return ndis::NDIS_STATUS_ADAPTER_REMOVED;
    }
    if (error == -EPERM || error == -EACCES)
        Tell(right.needs,
             std::string("The kernel refused to ") + what + " on " + m_interface.name + ": it needs " + right.needs +
                 ". Run wlan-driverd --card linux " + right.how + " and start the utility with --daemon.");
    return ndis::NDIS_STATUS_FAILURE;
}

void LinuxMiniport::Tell(const std::string& once, const std::string& message)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_told.insert(once).second)
            return;
    }
    if (m_hooks.notice)
        m_hooks.notice(message);
    else
        std::cerr << message << '\n';
}

bool LinuxMiniport::ReadLink(Link& link, std::uint32_t& status)
{
    auto interface = m_snapshot.Interface();
    status = StatusOf(interface.error, "read the interface");
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return false;
    link.interface = std::move(interface.value);
    auto scan = m_snapshot.Scan();
    status = StatusOf(scan.error, "read the scan results");
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return false;
    for (const ScanEntry& entry : *scan.value)
        if (entry.status != BssStatus::None)
            link.bss = entry;
    std::lock_guard lock(m_mutex);
    if (link.bss && Joined(link.bss->status))
        m_wasAssociated = true;
    return true;
}

MiniportReply LinuxMiniport::Query(const MiniportRequest& request)
{
    std::uint32_t status = ndis::NDIS_STATUS_SUCCESS;
    Link link;
    switch (request.oid) {
    case ndis::OID_GEN_MAXIMUM_TOTAL_SIZE:
        return Word(request, kMaximumTotalSize);
    case ndis::OID_802_3_CURRENT_ADDRESS:
        return AnswerQuery(request, m_interface.mac);
    case ndis::OID_802_11_NETWORK_TYPE_IN_USE:
        if (!ReadLink(link, status))
            return Status(status);
        return Word(request, link.bss ? link.bss->networkType : kNetworkTypeDs);
    case ndis::OID_GEN_MEDIA_CONNECT_STATUS:
        if (!ReadLink(link, status))
            return Status(status);
        return Word(request, link.bss && Joined(link.bss->status) ? kConnected : kDisconnected);
    case ndis::OID_PRIV_LINK_STATE: {
        if (!ReadLink(link, status))
            return Status(status);
        const bool scanning = Scanning();
        std::lock_guard lock(m_mutex);
        std::uint32_t state = scanning ? kStateScanning : (m_wasAssociated ? kStateLost : kStateIdle);
        if (link.bss)
            state = Joined(link.bss->status) ? kStateAssociated : kStateJoining;
        return Word(request, state);
    }
    case ndis::OID_PRIV_BSSID: {
        if (!ReadLink(link, status))
            return Status(status);
        Mac bssid{};
        if (link.bss)
            bssid = link.bss->bssid;
        return AnswerQuery(request, bssid);
    }
    case ndis::OID_PRIV_SSID: {
        if (!ReadLink(link, status))
            return Status(status);
        const std::vector<std::uint8_t>& ssid = link.bss ? link.bss->ssid : link.interface.ssid;
        std::uint8_t record[ndis::SSID_RECORD_LENGTH] = {};
        PutSsidRecord(record, ssid);
        return AnswerQuery(request, record);
    }
    case ndis::OID_PRIV_RSSI:
    case ndis::OID_PRIV_LINK_QUALITY:
    case ndis::OID_GEN_LINK_SPEED: {
        if (!ReadLink(link, status))
            return Status(status);
        if (!link.bss)
            return Word(request, 0);
        const auto station = m_snapshot.Station(link.bss->bssid);
        const bool known = station.error == 0;
        if (request.oid == ndis::OID_GEN_LINK_SPEED)
            return Word(request, known ? station.value.txBitrate * kBitrateScale : 0);
        const std::int32_t dbm = known && station.value.signalDbm ? *station.value.signalDbm : link.bss->rssiDbm;
        if (request.oid == ndis::OID_PRIV_LINK_QUALITY)
            return Word(request, Joined(link.bss->status) ? QualityOfSignal(dbm) : 0);
        return Word(request, static_cast<std::uint32_t>(dbm));
    }
    case ndis::OID_PRIV_CONFIGURATION: {
        if (!ReadLink(link, status))
            return Status(status);
        std::uint8_t record[ndis::CONFIGURATION_LENGTH] = {};
        const std::uint32_t khz = link.interface.frequencyMhz != 0 ? link.interface.frequencyMhz * 1000
                                                                   : (link.bss ? link.bss->frequencyKhz : 0);
        PutConfigurationRecord(record, link.bss ? link.bss->beaconPeriod : 0, khz);
        return AnswerQuery(request, record);
    }
    case ndis::OID_PRIV_AP_INFO: {
        if (!ReadLink(link, status))
            return Status(status);
        std::uint8_t record[ndis::AP_INFO_LENGTH] = {};
        const std::uint32_t mhz = link.interface.frequencyMhz != 0 ? link.interface.frequencyMhz
                                                                   : (link.bss ? link.bss->frequencyKhz / 1000 : 0);
        put_le32(record, ndis::AP_INFO_ROLE_AT, RoleOf(link.interface.type));
        put_le32(record, ndis::AP_INFO_MODE_AT,
                 link.bss && link.bss->networkType != kNetworkTypeDs ? kModeOfdm : (link.bss ? 0 : kModeMixed));
        put_le32(record, ndis::AP_INFO_CHANNEL_AT, static_cast<std::uint32_t>(ChannelOfFrequency(mhz)));
        put_le32(record, ndis::AP_INFO_BEACON_AT, link.bss ? link.bss->beaconPeriod : 0);
        return AnswerQuery(request, record);
    }
    case ndis::OID_PRIV_INFRASTRUCTURE_MODE:
    case ndis::OID_PRIV_DEVICE_ROLE: {
        const auto interface = m_snapshot.Interface();
        if (const std::uint32_t failed = StatusOf(interface.error, "read the interface"))
            return Status(failed);
        if (request.oid == ndis::OID_PRIV_DEVICE_ROLE)
            return Word(request, RoleOf(interface.value.type));
        return Word(request, interface.value.type == NL80211_IFTYPE_ADHOC ? 0 : 1);
    }
    case ndis::OID_PRIV_BSSID_LIST: {
        if (request.bufferLength < ndis::BSSID_LIST_LENGTH)
            return AnswerQuery(request, std::vector<std::uint8_t>(ndis::BSSID_LIST_LENGTH));
        const auto scan = m_snapshot.Scan();
        if (const std::uint32_t failed = StatusOf(scan.error, "read the scan results"))
            return Status(failed);
        {
            std::lock_guard lock(m_mutex);
            m_scanning = false;
        }
        std::vector<std::uint8_t> list(ndis::BSSID_LIST_LENGTH);
        PutBssidList(list, *scan.value);
        return AnswerQuery(request, list);
    }
    case ndis::OID_PRIV_BSSID_LIST_SCAN:
        return Word(request, Scanning() ? 1 : 0);
    case ndis::OID_GEN_VENDOR_DRIVER_VERSION:
        return QueryDriverVersion(request);
    case ndis::OID_PRIV_RADIO_SWITCH:
        return QueryRadio(request);
    case ndis::OID_PRIV_POWER_MODE: {
        const auto power = m_kernel->PowerSave(m_interface.ifindex);
        if (const std::uint32_t failed = StatusOf(power.error, "read power saving"))
            return Status(failed);
        std::lock_guard lock(m_mutex);
        // The kernel knows on or off; which of the two saving words was chosen is remembered here.
        return Word(request, power.value ? (m_powerWord != kPowerOff ? m_powerWord : kPowerMaximum) : kPowerOff);
    }
    case ndis::OID_GEN_XMIT_OK:
    case ndis::OID_GEN_RCV_OK:
    case ndis::OID_GEN_XMIT_ERROR:
    case ndis::OID_GEN_RCV_ERROR:
    case ndis::OID_PRIV_BYTES_SENT:
    case ndis::OID_PRIV_BYTES_RECEIVED:
    case ndis::OID_PRIV_STATISTICS:
    case ndis::OID_PRIV_RX_ERROR_COUNTS:
        return Counters(request);
    case ndis::OID_PRIV_STATION_FIGURES:
        return StationFigures(request);
    case ndis::OID_PRIV_SURVEY_DURATION:
        return SurveyDuration(request);
    default:
        return NotSupported();
    }
}

MiniportReply LinuxMiniport::Counters(const MiniportRequest& request)
{
    const auto counters = m_snapshot.Counters();
    if (const std::uint32_t failed = StatusOf(counters.error, "read the interface counters"))
        return Status(failed);
    const LinkCounters& c = counters.value;
    switch (request.oid) {
    case ndis::OID_GEN_XMIT_OK:
        return Word(request, static_cast<std::uint32_t>(c.txPackets));
    case ndis::OID_GEN_RCV_OK:
        return Word(request, static_cast<std::uint32_t>(c.rxPackets));
    case ndis::OID_GEN_XMIT_ERROR:
        return Word(request, static_cast<std::uint32_t>(c.txErrors));
    case ndis::OID_GEN_RCV_ERROR:
        return Word(request, static_cast<std::uint32_t>(c.rxErrors));
    case ndis::OID_PRIV_BYTES_SENT:
        return Wide(request, c.txBytes);
    case ndis::OID_PRIV_BYTES_RECEIVED:
        return Wide(request, c.rxBytes);
    case ndis::OID_PRIV_RX_ERROR_COUNTS: {
        // The card's receive error kinds have no counterpart in the kernel's counters.
        std::uint8_t block[16] = {};
        put_le32(block, 0, sizeof block);
        return AnswerQuery(request, block);
    }
    default:
        break;
    }
    // The 802.11 counters: frames, failures and retries of the access point's station entry where there
    // is one; the FCS errors where the kernel's driver counts them.
    StationInfo station;
    Link link;
    std::uint32_t status = ndis::NDIS_STATUS_SUCCESS;
    if (ReadLink(link, status) && link.bss) {
        const auto answer = m_snapshot.Station(link.bss->bssid);
        if (answer.error == 0)
            station = answer.value;
    }
    std::uint8_t record[ndis::STATISTICS_LENGTH] = {};
    put_le32(record, 0, static_cast<std::uint32_t>(ndis::STATISTICS_LENGTH));
    put_le64(record, 8, c.txPackets);
    put_le64(record, 24, station.txFailed);
    put_le64(record, 32, station.txRetries);
    put_le64(record, 80, c.rxPackets);
    put_le64(record, 88, c.multicast);
    put_le64(record, 96, c.rxCrcErrors);
    return AnswerQuery(request, record);
}

// The access point's station entry: the receive rate, the beacons lost and the time since association,
// each where the kernel's driver counts it. No link, or no entry, knows none of them.
MiniportReply LinuxMiniport::StationFigures(const MiniportRequest& request)
{
    Link link;
    std::uint32_t status = ndis::NDIS_STATUS_SUCCESS;
    if (!ReadLink(link, status))
        return Status(status);
    std::uint8_t record[ndis::STATION_FIGURES_LENGTH] = {};
    if (link.bss && Joined(link.bss->status)) {
        const auto answer = m_snapshot.Station(link.bss->bssid);
        const StationInfo& station = answer.value;
        std::uint32_t known = 0;
        if (answer.error == 0 && station.rxBitrate != 0) {
            known |= ndis::STATION_KNOWS_RECEIVE_RATE;
            put_le32(record, ndis::STATION_RECEIVE_RATE_AT, station.rxBitrate * kBitrateScale);
        }
        if (answer.error == 0 && station.beaconLoss) {
            known |= ndis::STATION_KNOWS_BEACONS_LOST;
            put_le32(record, ndis::STATION_BEACONS_LOST_AT, *station.beaconLoss);
        }
        if (answer.error == 0 && station.connectedSeconds) {
            known |= ndis::STATION_KNOWS_SECONDS;
            put_le32(record, ndis::STATION_SECONDS_AT, *station.connectedSeconds);
        }
        put_le32(record, ndis::STATION_KNOWN_AT, known);
    }
    return AnswerQuery(request, record);
}

// Only a scan asked for here has a beginning to measure from; another program's has none.
MiniportReply LinuxMiniport::SurveyDuration(const MiniportRequest& request)
{
    std::lock_guard lock(m_mutex);
    const std::uint64_t limit = ndis::SURVEY_DURATION_NONE - 1;
    return Word(request,
                m_lastScanMs ? static_cast<std::uint32_t>(std::min(*m_lastScanMs, limit)) : ndis::SURVEY_DURATION_NONE);
}

MiniportReply LinuxMiniport::Set(const MiniportRequest& request)
{
    switch (request.oid) {
    case ndis::OID_PRIV_BSSID_LIST_SCAN: {
        // A scan already running (another program's, or the network manager's) serves as ours: its end
        // is waited for as our own would be.
        const int error = m_kernel->TriggerScan(m_interface.ifindex);
        if (const std::uint32_t failed = error == -EBUSY ? 0 : StatusOf(error, "start a scan"))
            return Status(failed);
        std::lock_guard lock(m_mutex);
        m_scanning = true;
        m_timingScan = true;
        m_scanStartedMs = m_clock->NowMs();
        return MiniportReply{};
    }
    case ndis::OID_PRIV_RADIO_SWITCH:
        return SetRadio(request);
    case ndis::OID_PRIV_POWER_MODE:
        return SetPowerMode(request);
    default:
        return NotSupported();
    }
}

// A driver may accept the request and leave power saving as it was: what the kernel reads back is what
// counts.
MiniportReply LinuxMiniport::SetPowerMode(const MiniportRequest& request)
{
    if (auto wrong = WrongWord(request, kPowerMaximum))
        return *wrong;
    const std::uint32_t word = ndis::get_le32(request.data, 0);
    const bool on = word != kPowerOff;
    if (const std::uint32_t failed = StatusOf(m_kernel->SetPowerSave(m_interface.ifindex, on), "change power saving"))
        return Status(failed);
    const auto now = m_kernel->PowerSave(m_interface.ifindex);
    if (const std::uint32_t failed = StatusOf(now.error, "read power saving"))
        return Status(failed);
    if (now.value != on) {
        Tell("power saving not taken",
             "The kernel's driver of " + m_interface.name + " did not switch power saving " + (on ? "on" : "off") +
                 ": it stays " + (now.value ? "on" : "off") + ".");
        return Status(ndis::NDIS_STATUS_FAILURE);
    }
    std::lock_guard lock(m_mutex);
    m_powerWord = word;
    MiniportReply reply;
    reply.bytesDone = 4;
    return reply;
}

} // namespace driver::kernel
