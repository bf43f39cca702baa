// A miniport over the kernel's wireless stack: one wireless interface answers the card's OIDs, with the
// card's layouts and units, from nl80211 and the interface's counters. What the kernel's driver does not
// let a user space program do (registers, EEPROM, keys, rates, association by SSID, diagnostics) gets
// NDIS_STATUS_NOT_SUPPORTED.
//
// A request the kernel refuses for lack of rights fails, and the first such refusal is told to `notice`
// with the right that is missing. An interface the kernel no longer knows is the card's removal:
// `removed` runs once, and every later request gets NDIS_STATUS_ADAPTER_REMOVED.
#pragma once

#include "driver/Miniport.h"
#include "driver/base/Clock.h"
#include "driver/linux/KernelSnapshot.h"
#include "driver/linux/MiniportReplies.h"
#include "driver/linux/Nl80211.h"
#include "driver/linux/Rfkill.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace driver::kernel {

struct LinuxMiniportHooks {
    std::function<void(const std::string&)> notice; // a message for the user; null: standard error
    std::function<void()> removed;                  // the interface went away
    std::function<void()> listen;                   // hears the kernel's notifications before each request
    std::shared_ptr<const Clock> clock;             // how long the kernel's answers stay fresh; null: the host's
};

class LinuxMiniport final : public Miniport {
public:
    LinuxMiniport(std::shared_ptr<Nl80211> kernel, InterfaceInfo interface, LinuxMiniportHooks hooks = {});

    void Request(const MiniportRequest& request, Completion complete) override;
    // The interface went away: `removed` runs once, and every later request gets
    // NDIS_STATUS_ADAPTER_REMOVED.
    void Removed();
    // The kernel said the interface's scan is over (its results are in, or it was aborted).
    void ScanEnded();

private:
    // The interface and the BSS it has authenticated with, associated with or joined (null: none), as
    // the snapshot keeps them: `kept` holds both for as long as the request reads them.
    struct Link {
        std::shared_ptr<const KernelSnapshot::LinkView> kept;
        const InterfaceInfo* interface = nullptr;
        const ScanEntry* bss = nullptr;
        bool Joined() const
        {
            return bss && (bss->status == BssStatus::Associated || bss->status == BssStatus::IbssJoined);
        }
    };

    // The OIDs answered, one family a source file (Linux*Oids.cpp) as the simulated card's. Before a
    // handler runs, a query's buffer holds at least the OID's fixed length and a set's is exactly that
    // long (Oids.h); a query answers through AnswerQuery. Adding an OID is one entry in its family's
    // table, its handler beside it and declared below.
    using Handler = MiniportReply (LinuxMiniport::*)(const MiniportRequest& request);
    struct OidHandler {
        std::uint32_t oid = 0;
        Handler query = nullptr;
        Handler set = nullptr;
        const ndis::OidInfo* info = nullptr; // the OID's layout, found when the program is built
        constexpr OidHandler() = default;
        constexpr OidHandler(std::uint32_t id, Handler answer, Handler change)
            : oid(id), query(answer), set(change), info(ndis::FindOid(id))
        {}
    };
    // Each family's table, constant data: nothing is built of it at run time but the order of all of them.
    static std::span<const OidHandler> LinkOids();
    static std::span<const OidHandler> SurveyOids();
    static std::span<const OidHandler> RadioOids();
    static std::span<const OidHandler> DeviceOids();
    static std::span<const OidHandler> StatisticsOids();
    // The handler of an OID, or null when the kernel's card does not know it.
    static const OidHandler* FindOidHandler(std::uint32_t oid);

    MiniportReply Answer(const MiniportRequest& request);
    // The interface and its associated BSS; false when the kernel did not answer (status set).
    bool ReadLink(Link& link, std::uint32_t& status);
    // A query answered from the link: what `answer` makes of it, or why the kernel did not tell.
    template <MiniportReply (LinuxMiniport::*answer)(const MiniportRequest&, const Link&)>
    MiniportReply OnLink(const MiniportRequest& request)
    {
        Link link;
        std::uint32_t status = 0;
        if (!ReadLink(link, status))
            return Status(status);
        return (this->*answer)(request, link);
    }
    // What a request refused for lack of rights needed, and how to run the daemon to have it.
    struct Right {
        const char* needs;
        const char* how;
    };
    static constexpr Right kNetAdmin{"the CAP_NET_ADMIN capability", "with that capability"};

    std::uint32_t StatusOf(int error, const char* what, Right right = kNetAdmin)
    {
        // Asked of every answer the kernel gives; only a failure needs more than a look.
        return error == 0 ? ndis::NDIS_STATUS_SUCCESS : FailureOf(error, what, right);
    }
    std::uint32_t FailureOf(int error, const char* what, Right right);
    // Tells the user `message`, the first time only for each `once`.
    void Tell(const std::string& once, const std::string& message);

    // The link and the interface: LinuxLinkOids.cpp.
    MiniportReply QueryMaximumTotalSize(const MiniportRequest& request);
    MiniportReply QueryAddress(const MiniportRequest& request);
    MiniportReply QueryNetworkType(const MiniportRequest& request, const Link& link);
    MiniportReply QueryConnectStatus(const MiniportRequest& request, const Link& link);
    MiniportReply QueryLinkState(const MiniportRequest& request, const Link& link);
    MiniportReply QueryBssid(const MiniportRequest& request, const Link& link);
    MiniportReply QuerySsid(const MiniportRequest& request, const Link& link);
    MiniportReply QueryRssi(const MiniportRequest& request, const Link& link);
    MiniportReply QueryLinkQuality(const MiniportRequest& request, const Link& link);
    MiniportReply QueryLinkSpeed(const MiniportRequest& request, const Link& link);
    MiniportReply QueryConfiguration(const MiniportRequest& request, const Link& link);
    MiniportReply QueryApInfo(const MiniportRequest& request, const Link& link);
    // The signal of the access point's station entry where the kernel has one, else of the BSS.
    std::int32_t SignalDbm(const ScanEntry& bss);

    // The interface's mode and role, the survey: LinuxSurveyOids.cpp.
    static ndis::DeviceRole RoleOf(std::uint32_t iftype);
    MiniportReply QueryInfrastructureMode(const MiniportRequest& request);
    MiniportReply QueryDeviceRole(const MiniportRequest& request);
    MiniportReply QueryBssidList(const MiniportRequest& request);
    MiniportReply QueryScanState(const MiniportRequest& request);
    MiniportReply StartScan(const MiniportRequest& request);
    // Only a scan asked for here has a beginning to measure from; another program's has none.
    MiniportReply QuerySurveyDuration(const MiniportRequest& request);
    // Whether a scan asked for is still running: until the kernel says it ended, or for kScanBoundMs.
    bool Scanning();

    // Power saving: LinuxRadioOids.cpp.
    MiniportReply QueryPowerMode(const MiniportRequest& request);
    MiniportReply SetPowerMode(const MiniportRequest& request);

    // The radio switch and the driver's version: LinuxMiniportDevices.cpp.
    MiniportReply QueryRadio(const MiniportRequest& request);
    MiniportReply SetRadio(const MiniportRequest& request);
    // The rfkill switch of the interface's phy as it stands; nothing when the phy has none (status is then
    // success) or when it could not be read (status says why).
    std::optional<RfkillEvent> RadioSwitch(std::uint32_t& status);
    MiniportReply QueryDriverVersion(const MiniportRequest& request);
    // Switching the radio on brings the interface up again when the block took it down.
    void RestoreUp();

    // The interface's counters: LinuxStatisticsOids.cpp.
    template <MiniportReply (LinuxMiniport::*answer)(const MiniportRequest&, const LinkCounters&)>
    MiniportReply OnCounters(const MiniportRequest& request);
    template <std::uint64_t LinkCounters::*counter>
    MiniportReply QueryCounter32(const MiniportRequest& request, const LinkCounters& counters);
    template <std::uint64_t LinkCounters::*counter>
    MiniportReply QueryCounter64(const MiniportRequest& request, const LinkCounters& counters);
    MiniportReply QueryStatistics(const MiniportRequest& request, const LinkCounters& counters);
    MiniportReply QueryRxErrorCounts(const MiniportRequest& request, const LinkCounters& counters);
    // What a monitor reads beyond the card's own figures: the access point's station entry.
    MiniportReply QueryStationFigures(const MiniportRequest& request, const Link& link);

    std::shared_ptr<Nl80211> m_kernel;
    const InterfaceInfo m_interface;
    LinuxMiniportHooks m_hooks;
    std::shared_ptr<const Clock> m_clock;
    KernelSnapshot m_snapshot;

    std::mutex m_mutex;
    bool m_scanning = false;
    std::uint64_t m_scanStartedMs = 0;
    // Our scan is timed to the kernel's word of its end, even one heard after the wait for it gave up.
    bool m_timingScan = false;
    std::optional<std::uint64_t> m_lastScanMs; // how long our last scan took, from our request to its end
    std::optional<bool> m_upBeforeBlock;       // what our own block of the radio found; nothing: not blocked by us
    std::uint32_t m_powerWord = ndis::WordOf(ndis::PowerMode::MaximumSaving);
    std::set<std::string> m_told;
    std::atomic<bool> m_removed{false};
    std::atomic<bool> m_wasAssociated{false};
};

} // namespace driver::kernel
