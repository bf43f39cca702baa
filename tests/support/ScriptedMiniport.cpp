#include "tests/support/ScriptedMiniport.h"

#include <chrono>
#include <utility>

namespace test {

namespace {

driver::MiniportReply QueryReply(const driver::MiniportRequest& request, const Bytes& value, std::uint32_t status)
{
    driver::MiniportReply reply;
    reply.status = status;
    const auto size = static_cast<std::uint32_t>(value.size());
    if (status == ndis::NDIS_STATUS_SUCCESS && request.bufferLength < size) {
        reply.status = ndis::NDIS_STATUS_INVALID_LENGTH;
        reply.bytesNeeded = size;
        return reply;
    }
    if (status == ndis::NDIS_STATUS_SUCCESS) {
        reply.data = value;
        reply.bytesDone = size;
    }
    return reply;
}

driver::MiniportReply SetAccepted(const driver::MiniportRequest& request)
{
    driver::MiniportReply reply;
    reply.bytesDone = request.bufferLength;
    return reply;
}

driver::MiniportReply StatusOnly(std::uint32_t status)
{
    driver::MiniportReply reply;
    reply.status = status;
    return reply;
}

} // namespace

Bytes Le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

ScriptedMiniport::~ScriptedMiniport() = default;

void ScriptedMiniport::Answer(std::uint32_t oid, Bytes value, std::uint32_t status)
{
    AnswerWith(oid, [value = std::move(value), status](const driver::MiniportRequest& request) {
        if (request.type == ndis::NDIS_REQUEST_SET)
            return SetAccepted(request);
        return QueryReply(request, value, status);
    });
}

void ScriptedMiniport::AnswerWord(std::uint32_t oid, std::uint32_t value)
{
    Answer(oid, Le32(value));
}

void ScriptedMiniport::AnswerStatus(std::uint32_t oid, std::uint32_t status)
{
    AnswerWith(oid, [status](const driver::MiniportRequest&) { return StatusOnly(status); });
}

void ScriptedMiniport::AnswerWith(std::uint32_t oid, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[oid] = std::move(handler);
    m_remembered.erase(oid);
}

void ScriptedMiniport::Remember(std::uint32_t oid)
{
    std::lock_guard lock(m_mutex);
    m_handlers.erase(oid);
    m_remembered[oid];
}

ScriptedMiniport::FaultId ScriptedMiniport::Fail(std::uint32_t oid, std::uint32_t status, int nth, Kind kind)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back({oid, status, nth, kind});
    return m_faults.size() - 1;
}

bool ScriptedMiniport::Fired(FaultId fault) const
{
    std::lock_guard lock(m_mutex);
    return fault < m_faults.size() && m_faults[fault].fired;
}

void ScriptedMiniport::Hold(std::uint32_t oid, int nth, Kind kind)
{
    std::lock_guard lock(m_mutex);
    m_holds.push_back({oid, nth, kind});
}

bool ScriptedMiniport::WaitForHeld(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // A guard against a broken test only: a correct test is woken as soon as the request arrives.
    return m_heldChanged.wait_for(lock, std::chrono::seconds(30), [&] { return m_held.size() >= count; });
}

std::size_t ScriptedMiniport::CompleteHeld()
{
    std::vector<Held> held;
    {
        std::lock_guard lock(m_mutex);
        held.swap(m_held);
    }
    for (Held& h : held)
        h.complete(std::move(h.reply));
    return held.size();
}

std::size_t ScriptedMiniport::HeldCount() const
{
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

std::jthread ScriptedMiniport::CompleteHeldFromAnotherThread()
{
    return std::jthread([this] {
        if (WaitForHeld(1))
            CompleteHeld();
    });
}

std::vector<RecordedRequest> ScriptedMiniport::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> ScriptedMiniport::Requests(std::uint32_t oid) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& r : m_requests)
        if (r.oid == oid)
            matching.push_back(r);
    return matching;
}

void ScriptedMiniport::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool ScriptedMiniport::Matches(Kind kind, std::uint32_t type)
{
    switch (kind) {
    case Kind::Any:
        return true;
    case Kind::Query:
        return type == ndis::NDIS_REQUEST_QUERY;
    case Kind::Set:
        return type == ndis::NDIS_REQUEST_SET;
    }
    return false;
}

int ScriptedMiniport::CountOf(std::uint32_t oid, std::uint32_t type, Kind kind) const
{
    if (!Matches(kind, type))
        return 0;
    int count = 0;
    for (const RecordedRequest& r : m_requests)
        if (r.oid == oid && Matches(kind, r.type))
            ++count;
    return count;
}

driver::MiniportReply ScriptedMiniport::Answer(const driver::MiniportRequest& request)
{
    if (auto it = m_remembered.find(request.oid); it != m_remembered.end()) {
        if (request.type == ndis::NDIS_REQUEST_SET) {
            it->second = request.data;
            return SetAccepted(request);
        }
        return QueryReply(request, it->second, ndis::NDIS_STATUS_SUCCESS);
    }
    if (auto it = m_handlers.find(request.oid); it != m_handlers.end())
        return it->second(request);
    if (request.type == ndis::NDIS_REQUEST_SET)
        return SetAccepted(request);
    return StatusOnly(ndis::NDIS_STATUS_INVALID_OID);
}

bool ScriptedMiniport::ApplyFault(const driver::MiniportRequest& request, driver::MiniportReply& reply)
{
    for (Fault& f : m_faults) {
        if (f.fired || f.oid != request.oid || CountOf(f.oid, request.type, f.kind) != f.nth)
            continue;
        f.fired = true;
        reply = StatusOnly(f.status);
        return true;
    }
    return false;
}

bool ScriptedMiniport::TakeHold(std::uint32_t oid, std::uint32_t type)
{
    for (auto it = m_holds.begin(); it != m_holds.end(); ++it) {
        if (it->oid == oid && CountOf(oid, type, it->kind) == it->nth) {
            m_holds.erase(it);
            return true;
        }
    }
    return false;
}

void ScriptedMiniport::Request(const driver::MiniportRequest& request, driver::Completion complete)
{
    driver::MiniportReply reply;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({request.type, request.oid, request.bufferLength, request.data});
        // The handler runs under the lock: the script is read by one request at a time.
        if (!ApplyFault(request, reply))
            reply = Answer(request);
        if (TakeHold(request.oid, request.type)) {
            m_held.push_back({std::move(reply), std::move(complete)});
            m_heldChanged.notify_all();
            return;
        }
    }
    complete(std::move(reply));
}

} // namespace test
