#include "driver/linux/LinuxMiniport.h"

#include "driver/base/QueryAnswer.h"
#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <utility>

namespace driver::kernel {

namespace {

// A scan the kernel never says the end of is taken as over after this long (a dual-band scan takes some
// ten seconds).
constexpr std::uint64_t kScanBoundMs = 20000;

// The reply to a request whose buffer does not have the OID's fixed length; nothing when it has. A query
// of an OID the table has only as a set (the kernel's card answers a few of those) has the length of
// its answer.
std::optional<MiniportReply> WrongLengthFor(const MiniportRequest& request, const ndis::OidInfo* info)
{
    if (info == nullptr)
        return std::nullopt;
    if (request.type == ndis::NDIS_REQUEST_SET)
        return IsSetKind(info->kind) ? WrongLength(request, info->length) : std::nullopt;
    if (!IsQueryKind(info->kind) || request.bufferLength >= info->length)
        return std::nullopt;
    MiniportReply reply = Status(ndis::NDIS_STATUS_INVALID_LENGTH);
    reply.bytesNeeded = info->length;
    return reply;
}

} // namespace

LinuxMiniport::LinuxMiniport(std::shared_ptr<Nl80211> kernel, InterfaceInfo interface, LinuxMiniportHooks hooks)
    : m_kernel(kernel),
      m_interface(std::move(interface)),
      m_hooks(std::move(hooks)),
      m_clock(m_hooks.clock ? m_hooks.clock : std::make_shared<SteadyClock>()),
      m_snapshot(std::move(kernel), m_interface.ifindex, m_clock)
{}

const LinuxMiniport::OidHandler* LinuxMiniport::FindOidHandler(std::uint32_t oid)
{
    // The OIDs alone, in order, beside their handlers: the search reads two cache lines rather than the
    // dozen of the handlers, which a page's refresh has pushed out of the cache again by the next one.
    struct Table {
        std::vector<OidHandler> handlers;
        std::vector<std::uint32_t> oids;
    };
    static const Table table = [] {
        Table made;
        for (const std::span<const OidHandler> family :
             {LinkOids(), SurveyOids(), RadioOids(), DeviceOids(), StatisticsOids()})
            made.handlers.insert(made.handlers.end(), family.begin(), family.end());
        std::sort(made.handlers.begin(), made.handlers.end(),
                  [](const OidHandler& a, const OidHandler& b) { return a.oid < b.oid; });
        for (const OidHandler& handler : made.handlers)
            made.oids.push_back(handler.oid);
        return made;
    }();
    const auto at = std::lower_bound(table.oids.begin(), table.oids.end(), oid);
    return at != table.oids.end() && *at == oid ? &table.handlers[static_cast<std::size_t>(at - table.oids.begin())]
                                                : nullptr;
}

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
    const bool query = request.type == ndis::NDIS_REQUEST_QUERY;
    const bool set = request.type == ndis::NDIS_REQUEST_SET;
    const OidHandler* handler = FindOidHandler(request.oid);
    Handler answer = nullptr;
    if (handler != nullptr)
        answer = query ? handler->query : (set ? handler->set : nullptr);
    std::optional<MiniportReply> refused;
    if (answer == nullptr)
        refused = NotSupported();
    else
        refused = WrongLengthFor(request, handler->info);
    if (query)
        return refused ? std::move(*refused) : (this->*answer)(request);
    // Whatever a set changes in the kernel, the next query must see.
    MiniportReply reply = refused ? std::move(*refused) : (this->*answer)(request);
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
    // The kernel's results are new: the survey read next must be theirs.
    m_snapshot.Drop();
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

std::uint32_t LinuxMiniport::FailureOf(int error, const char* what, Right right)
{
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
    auto answer = m_snapshot.Link();
    status = StatusOf(answer.interfaceError, "read the interface");
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return false;
    status = StatusOf(answer.bssError, "read the scan results");
    if (status != ndis::NDIS_STATUS_SUCCESS)
        return false;
    link.kept = std::move(answer.link);
    link.interface = link.kept->interface.get();
    link.bss = link.kept->bss.get();
    // Only ever set, and read far more often than it changes: no locked write for every OID.
    if (link.Joined() && !m_wasAssociated.load(std::memory_order_relaxed))
        m_wasAssociated = true;
    return true;
}

} // namespace driver::kernel
