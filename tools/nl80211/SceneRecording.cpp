#include "SceneRecording.h"

#include "driver/linux/LinuxMiniport.h"
#include "driver/linux/Recording.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <linux/netlink.h>

namespace nlbuild {

void RecordScene(const std::shared_ptr<StandInKernel>& kernel, std::shared_ptr<std::ostream> out)
{
    // One millisecond a step, so that the recording reads as a run does and is the same every time.
    auto clock = std::make_shared<std::uint64_t>(0);
    auto port = std::make_shared<driver::kernel::RecordingPort>(kernel, std::move(out), [clock] { return (*clock)++; });
    auto nl80211 = std::make_shared<driver::kernel::Nl80211>(port);
    const auto interfaces = nl80211->Interfaces();
    for (const driver::kernel::InterfaceInfo& interface : interfaces.value) {
        driver::kernel::LinuxMiniportHooks hooks;
        hooks.notice = [](const std::string&) {};
        // Time stands still: the whole walk is one burst of requests, answered from one snapshot.
        hooks.clock = std::make_shared<driver::ManualClock>();
        driver::kernel::LinuxMiniport miniport(nl80211, interface, hooks);
        for (const ndis::OidInfo& info : ndis::OID_TABLE) {
            driver::MiniportRequest request{ndis::NDIS_REQUEST_QUERY, info.oid, info.length,
                                            std::vector<std::uint8_t>(info.length)};
            if (ndis::IsQueryKind(info.kind))
                miniport.Request(request, [](const driver::MiniportReply&) {});
        }
        const driver::MiniportRequest scan{ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, 0, {}};
        std::uint32_t scanned = ndis::NDIS_STATUS_FAILURE;
        miniport.Request(scan, [&scanned](const driver::MiniportReply& reply) { scanned = reply.status; });
        // The kernel says when a scan it started is over.
        if (scanned == ndis::NDIS_STATUS_SUCCESS) {
            kernel->notifications.emplace_back(NETLINK_GENERIC, ScanEndedNotification(interface.ifindex));
            port->Notifications();
        }
        const driver::MiniportRequest radioOn{ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_RADIO_SWITCH, 4, {1, 0, 0, 0}};
        miniport.Request(radioOn, [](const driver::MiniportReply&) {});
    }
}

} // namespace nlbuild
