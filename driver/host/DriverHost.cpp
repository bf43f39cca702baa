#include "driver/host/DriverHost.h"

#include "driver/host/WipeBytes.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <utility>

namespace driver {

using pcandis4::Call;
using pcandis4::Op;
using pcandis4::Reply;
using pcandis4::ReplyFn;

namespace {

Reply ErrorReply(LONG code)
{
    Reply reply;
    reply.result = static_cast<std::uint32_t>(code);
    return reply;
}

Reply StatusReply(std::uint32_t status)
{
    Reply reply;
    reply.ndisStatus = status;
    return reply;
}

// What the miniport answered, held to the caller's buffer: it can never have written past it.
Reply FromMiniport(MiniportReply answer, std::uint32_t type, std::uint32_t bufferLength)
{
    Reply reply;
    reply.ndisStatus = answer.status;
    reply.bytesDone = std::min(answer.bytesDone, bufferLength);
    reply.bytesNeeded = answer.bytesNeeded;
    if (type == ndis::NDIS_REQUEST_QUERY) {
        reply.data = std::move(answer.data);
        if (reply.data.size() > bufferLength)
            reply.data.resize(bufferLength);
    }
    return reply;
}

void AppendName(std::vector<std::uint8_t>& out, const std::u16string& name)
{
    for (char16_t c : name) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// An adapter open asks the miniport for these two; the answers are not used.
void SendOpenQueries(Miniport& miniport)
{
    MiniportRequest size{ndis::NDIS_REQUEST_QUERY, ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, 4, std::vector<std::uint8_t>(4)};
    miniport.Request(size, [](const MiniportReply&) {});
    MiniportRequest address{ndis::NDIS_REQUEST_QUERY, ndis::OID_802_3_CURRENT_ADDRESS, 8, std::vector<std::uint8_t>(8)};
    miniport.Request(address, [](const MiniportReply&) {});
}

} // namespace

void DriverHost::AddBinding(const std::u16string& name, std::shared_ptr<Miniport> miniport)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& b) { return b.name == name; });
    if (it != m_bindings.end())
        it->miniport = std::move(miniport);
    else
        m_bindings.push_back({name, std::move(miniport)});
}

bool DriverHost::RemoveBinding(const std::u16string& name)
{
    std::vector<std::shared_ptr<PendingRequest>> failing;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& b) { return b.name == name; });
        if (it == m_bindings.end())
            return false;
        m_bindings.erase(it);
        for (auto& [id, adapter] : m_adapters) {
            if (adapter.binding != name)
                continue;
            adapter.miniport.reset();
            for (auto& request : m_pending->Take(id))
                failing.push_back(std::move(request));
        }
    }
    Fail(failing, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    return true;
}

std::vector<std::u16string> DriverHost::Bindings() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::u16string> names;
    for (const Binding& b : m_bindings)
        names.push_back(b.name);
    return names;
}

void DriverHost::HoldOid(std::uint32_t oid)
{
    std::lock_guard lock(m_mutex);
    m_heldOids.insert(oid);
}

void DriverHost::SetNextAdapterId(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    m_nextAdapter = id;
}

void DriverHost::Handle(const Call& call, ReplyFn done)
{
    switch (call.op) {
    case Op::GetApiVersion: {
        Reply reply;
        reply.value = kApiVersion;
        done(std::move(reply));
        return;
    }
    case Op::EnumBindings:
        done(EnumBindings());
        return;
    case Op::OpenAdapter:
        done(Open(call.name));
        return;
    case Op::CloseAdapter:
        done(Close(call.adapter));
        return;
    case Op::Request:
        Request(call, std::move(done));
        return;
    case Op::GetStorePath: // answered by the daemon that serves this host
    case Op::GetCardInterfaces:
    case Op::Unspecified:
    case Op::Max:
        break;
    }
    done(ErrorReply(ERROR_INVALID_PARAMETER));
}

Reply DriverHost::EnumBindings() const
{
    Reply reply;
    for (const std::u16string& name : Bindings())
        AppendName(reply.data, name);
    AppendName(reply.data, u"");
    return reply;
}

Reply DriverHost::Open(const std::u16string& name)
{
    std::shared_ptr<Miniport> miniport;
    Reply reply;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& b) { return b.name == name; });
        if (it == m_bindings.end() || !it->miniport)
            return ErrorReply(ERROR_FILE_NOT_FOUND);
        miniport = it->miniport;
        reply.value = TakeAdapterId();
        m_adapters[reply.value] = {name, miniport};
    }
    SendOpenQueries(*miniport);
    return reply;
}

// A handle a client still holds after the counter went round must never name another client's adapter.
std::uint32_t DriverHost::TakeAdapterId()
{
    while (m_nextAdapter == 0 || m_adapters.count(m_nextAdapter) != 0)
        ++m_nextAdapter;
    return m_nextAdapter++;
}

Reply DriverHost::Close(std::uint32_t adapter)
{
    std::vector<std::shared_ptr<PendingRequest>> abandoned;
    {
        std::lock_guard lock(m_mutex);
        if (m_adapters.erase(adapter) == 0)
            return ErrorReply(ERROR_INVALID_HANDLE);
        abandoned = m_pending->Take(adapter);
    }
    Fail(abandoned, ndis::NDIS_STATUS_REQUEST_ABORTED);
    return Reply{};
}

void DriverHost::Request(const Call& call, ReplyFn done)
{
    std::shared_ptr<Miniport> miniport;
    auto entry = std::make_shared<PendingRequest>(std::move(done));
    PendingRequests::Key key = 0;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_adapters.find(call.adapter);
        if (it == m_adapters.end()) {
            entry->Fire(ErrorReply(ERROR_INVALID_HANDLE));
            return;
        }
        if (!it->second.miniport) {
            entry->Fire(StatusReply(ndis::NDIS_STATUS_ADAPTER_REMOVED));
            return;
        }
        // Kept before the miniport sees it, so that a removal or a close while the miniport has it
        // answers it.
        key = m_pending->Add(call.adapter, entry);
        if (m_heldOids.count(call.oid) != 0)
            return;
        miniport = it->second.miniport;
    }

    // Sized once, so that no copy of the caller's bytes (a key, say) is left behind by a reallocation.
    MiniportRequest request{call.type, call.oid, call.bufferLength, std::vector<std::uint8_t>(call.bufferLength)};
    std::copy_n(call.data.begin(), std::min<std::size_t>(call.data.size(), call.bufferLength), request.data.begin());
    const std::uint32_t type = call.type;
    const std::uint32_t length = call.bufferLength;
    const std::uint32_t adapter = call.adapter;
    miniport->Request(request,
                      [entry, type, length, adapter, key, pending = std::weak_ptr(m_pending)](MiniportReply answer) {
                          entry->Fire(FromMiniport(std::move(answer), type, length));
                          if (const auto index = pending.lock())
                              index->Remove(adapter, key);
                      });
    WipeBytes(request.data);
}

void DriverHost::Fail(const std::vector<std::shared_ptr<PendingRequest>>& requests, std::uint32_t status)
{
    for (const auto& request : requests)
        request->Fire(StatusReply(status));
}

} // namespace driver
