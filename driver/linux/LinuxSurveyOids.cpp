// The interface's mode and role, and the survey: a scan asked of the kernel, whether it still runs, and
// the kernel's scan results as the card's list.
#include "driver/linux/LinuxMiniport.h"

#include "driver/base/QueryAnswer.h"
#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <linux/nl80211.h>

#include <cerrno>

namespace driver::kernel {

// An interface that serves stations (an access point or a P2P group owner) has the access point's role.
ndis::DeviceRole LinuxMiniport::RoleOf(std::uint32_t iftype)
{
    return iftype == NL80211_IFTYPE_AP || iftype == NL80211_IFTYPE_P2P_GO ? ndis::DeviceRole::AccessPoint
                                                                          : ndis::DeviceRole::Station;
}

MiniportReply LinuxMiniport::QueryInfrastructureMode(const MiniportRequest& request)
{
    const auto interface = m_snapshot.Interface();
    if (const std::uint32_t failed = StatusOf(interface.error, "read the interface"))
        return Status(failed);
    return Word(request,
                ndis::WordOf(interface.value->type == NL80211_IFTYPE_ADHOC ? ndis::InfrastructureMode::AdHoc
                                                                           : ndis::InfrastructureMode::Infrastructure));
}

MiniportReply LinuxMiniport::QueryDeviceRole(const MiniportRequest& request)
{
    const auto interface = m_snapshot.Interface();
    if (const std::uint32_t failed = StatusOf(interface.error, "read the interface"))
        return Status(failed);
    return Word(request, ndis::WordOf(RoleOf(interface.value->type)));
}

// Reading the results ends the wait for a scan: the caller has what the kernel found.
MiniportReply LinuxMiniport::QueryBssidList(const MiniportRequest& request)
{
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

MiniportReply LinuxMiniport::QueryScanState(const MiniportRequest& request)
{
    return Word(request, Scanning() ? 1 : 0);
}

// A scan already running (another program's, or the network manager's) serves as ours: its end is
// waited for as our own would be.
MiniportReply LinuxMiniport::StartScan(const MiniportRequest&)
{
    const int error = m_kernel->TriggerScan(m_interface.ifindex);
    if (const std::uint32_t failed = error == -EBUSY ? 0 : StatusOf(error, "start a scan"))
        return Status(failed);
    std::lock_guard lock(m_mutex);
    m_scanning = true;
    m_timingScan = true;
    m_scanStartedMs = m_clock->NowMs();
    return MiniportReply{};
}

MiniportReply LinuxMiniport::QuerySurveyDuration(const MiniportRequest& request)
{
    std::lock_guard lock(m_mutex);
    return Word(request, ndis::SurveyDurationWord(m_lastScanMs));
}

std::span<const LinuxMiniport::OidHandler> LinuxMiniport::SurveyOids()
{
    static constexpr OidHandler kOids[] = {
        {ndis::OID_PRIV_INFRASTRUCTURE_MODE, &LinuxMiniport::QueryInfrastructureMode, nullptr},
        {ndis::OID_PRIV_DEVICE_ROLE, &LinuxMiniport::QueryDeviceRole, nullptr},
        {ndis::OID_PRIV_BSSID_LIST, &LinuxMiniport::QueryBssidList, nullptr},
        {ndis::OID_PRIV_BSSID_LIST_SCAN, &LinuxMiniport::QueryScanState, &LinuxMiniport::StartScan},
        {ndis::OID_PRIV_SURVEY_DURATION, &LinuxMiniport::QuerySurveyDuration, nullptr},
    };
    return kOids;
}

} // namespace driver::kernel
