#include "driver/card/SimulatedCard.h"

#include "driver/card/CardOids.h"
#include "driver/card/CardParameters.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <algorithm>

namespace driver {

namespace {

MiniportReply StatusReply(std::uint32_t status, std::uint32_t bytesNeeded = 0)
{
    MiniportReply reply;
    reply.status = status;
    reply.bytesNeeded = bytesNeeded;
    return reply;
}

CardModel::SettingsLoader MakeLoader(const Scenario& scenario, bool useStore)
{
    if (!useStore)
        return [defaults = CardParameters(scenario).Defaults()] { return defaults; };
    // The lambda owns its CardParameters, so it can run after this function has returned. Each
    // call installs the defaults before it loads.
    return [parameters = CardParameters(scenario)] {
        parameters.InstallDefaults();
        return parameters.Load();
    };
}

// The caller's buffer cut or padded to the OID's fixed length, so a handler never reads past its end.
std::vector<std::uint8_t> FixedInput(const MiniportRequest& request, std::uint32_t length)
{
    // For a query only bufferLength has been checked, so data may be shorter than length. With
    // length 8, bufferLength 8 and 4 bytes of data, 4 bytes are copied and 4 stay zero.
    std::vector<std::uint8_t> in(length, 0);
    const std::size_t available = std::min<std::size_t>({request.data.size(), request.bufferLength, length});
    std::copy_n(request.data.begin(), available, in.begin());
    return in;
}

CardIdentity IdentityOf(const Scenario& scenario)
{
    CardIdentity identity{scenario.card.deviceName, {}, scenario.card.mac, scenario.card.ip};
    if (const ScenarioBinding* binding = scenario.CardBinding())
        identity.bindingName = binding->name;
    return identity;
}

} // namespace

SimulatedCard::SimulatedCard(Scenario scenario, std::shared_ptr<const Clock> clock, SimulatedCardOptions options)
    : m_scenario(std::move(scenario)),
      m_clock(std::move(clock)),
      m_model(m_scenario, MakeLoader(m_scenario, options.useStore), m_clock->NowMs()),
      m_presence(IdentityOf(m_scenario), std::move(options.hooks),
                 options.useStore && options.announcePresence && options.activeEntry, options.announcePresence)
{}

SimulatedCard::~SimulatedCard() = default;

void SimulatedCard::Request(const MiniportRequest& request, Completion complete)
{
    MiniportReply reply;
    {
        std::lock_guard lock(m_mutex);
        m_model.AdvanceTo(m_clock->NowMs());
        reply = Answer(request);
    }
    // Presence changes and the completion run after m_mutex is released, so a completion may send
    // another request from inside. It is called on the requesting thread, before Request returns.
    RunPresenceChanges();
    if (complete)
        complete(std::move(reply));
}

// The caller must hold m_mutex and have advanced the model.
MiniportReply SimulatedCard::Answer(const MiniportRequest& request)
{
    // Faults come first, so an injected status is returned even while the card is out, and that
    // use is counted.
    std::uint32_t injected = 0;
    if (TakeFault(request.oid, injected))
        return StatusReply(injected);
    if (!m_model.Inserted())
        return StatusReply(ndis::NDIS_STATUS_ADAPTER_REMOVED);

    const OidHandler* handler = FindOidHandler(request.oid);
    const ndis::OidInfo* info = ndis::FindOid(request.oid);
    const bool query = request.type == ndis::NDIS_REQUEST_QUERY;
    const bool set = request.type == ndis::NDIS_REQUEST_SET;
    if (!handler || !info || (query && !handler->query) || (set && !handler->set) || (!query && !set))
        return StatusReply(ndis::NDIS_STATUS_NOT_SUPPORTED);

    const std::uint32_t length = info->length;
    // A query may offer more room than needed, but a set must match exactly and really carry the
    // bytes. For a length of 4, a query with 8 succeeds and fills 4, while a set with 8 is refused
    // with bytesNeeded 4.
    const bool lengthOk = query ? request.bufferLength >= length
                                : request.bufferLength == length && request.data.size() >= length;
    if (!lengthOk)
        return StatusReply(ndis::NDIS_STATUS_INVALID_LENGTH, length);

    const std::vector<std::uint8_t> in = FixedInput(request, length);
    MiniportReply reply;
    if (query) {
        reply.data.assign(length, 0);
        reply.status = handler->query(m_model, in, reply.data);
    } else {
        reply.status = handler->set(m_model, in, request.oid);
    }
    if (reply.status != ndis::NDIS_STATUS_SUCCESS) {
        // Drops whatever the handler had written before it failed.
        reply.data.clear();
        return reply;
    }
    reply.bytesDone = length;
    return reply;
}

bool SimulatedCard::TakeFault(std::uint32_t oid, std::uint32_t& status)
{
    const auto it = m_faults.find(oid);
    // A positive count runs down, zero is spent and a negative one never ends. Armed with 2, two
    // requests fail and the third reaches the handler; the spent entry stays, so its fired count
    // can still be read.
    if (it == m_faults.end() || it->second.remaining == 0)
        return false;
    Fault& fault = it->second;
    if (fault.remaining > 0)
        --fault.remaining;
    ++fault.fired;
    status = fault.status;
    return true;
}

void SimulatedCard::Poll()
{
    {
        std::lock_guard lock(m_mutex);
        m_model.AdvanceTo(m_clock->NowMs());
    }
    RunPresenceChanges();
}

std::optional<std::uint64_t> SimulatedCard::NextDueMs() const
{
    std::lock_guard lock(m_mutex);
    return m_model.NextDueMs();
}

void SimulatedCard::RemoveCard()
{
    {
        std::lock_guard lock(m_mutex);
        // Scenario events already due are applied before the removal, which keeps changes in time
        // order.
        m_model.AdvanceTo(m_clock->NowMs());
        m_model.Remove();
    }
    RunPresenceChanges();
}

void SimulatedCard::InsertCard()
{
    {
        std::lock_guard lock(m_mutex);
        m_model.AdvanceTo(m_clock->NowMs());
        m_model.Insert();
    }
    RunPresenceChanges();
}

void SimulatedCard::StartTicking(std::chrono::milliseconds period)
{
    // A weak pointer, so the ticker does not keep the card alive. The card must already be owned
    // by a shared_ptr, or the pointer is empty and the tick returns false without polling.
    std::weak_ptr<SimulatedCard> weak = weak_from_this();
    m_ticker = std::make_unique<CardTicker>(
        [weak] {
            const std::shared_ptr<SimulatedCard> self = weak.lock();
            if (self)
                self->Poll();
            return self != nullptr;
        },
        period);
}

bool SimulatedCard::IsInserted() const
{
    std::lock_guard lock(m_mutex);
    return m_model.Inserted();
}

void SimulatedCard::FailOid(std::uint32_t oid, std::uint32_t status, int times)
{
    std::lock_guard lock(m_mutex);
    // Arming an OID again replaces its status and count but keeps the number fired so far;
    // ClearFaults resets that too.
    Fault& fault = m_faults[oid];
    fault.status = status;
    fault.remaining = times < 0 ? -1 : times;
}

int SimulatedCard::FaultsFired(std::uint32_t oid) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_faults.find(oid);
    return it == m_faults.end() ? 0 : it->second.fired;
}

void SimulatedCard::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// The presence lock keeps the changes of two threads in the order the model made them.
void SimulatedCard::RunPresenceChanges()
{
    // Taken before m_mutex and held until the changes are carried out, so another thread cannot
    // fetch later changes and run them first. Callers must not hold m_mutex. The lock is
    // recursive, so a presence hook may call back into the card on the same thread.
    std::lock_guard<std::recursive_mutex> presenceLock(m_presenceMutex);
    std::vector<CardModel::Presence> changes;
    {
        std::lock_guard lock(m_mutex);
        changes = m_model.TakePresenceChanges();
    }
    for (CardModel::Presence change : changes) {
        if (change == CardModel::Presence::Arrived)
            m_presence.Arrive();
        else
            m_presence.Depart();
    }
}

} // namespace driver
