#include "driver/host/DriverHost.h"

#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace driver {

using pcandis4::Call;
using pcandis4::Op;
using pcandis4::Reply;
using pcandis4::ReplyFn;

// A request handed to a miniport and not answered yet. Whichever comes first, the miniport's completion
// or the removal of its binding, delivers the one reply; the other finds it fired.
class DriverHost::Outstanding {
public:
    Outstanding(std::u16string binding, ReplyFn done) : binding_(std::move(binding)), done_(std::move(done)) {}

    bool Fire(Reply reply)
    {
        if (fired_.exchange(true))
            return false;
        ReplyFn done = std::move(done_);
        done(std::move(reply));
        return true;
    }
    bool Fired() const { return fired_.load(); }
    const std::u16string& Binding() const { return binding_; }

private:
    std::u16string binding_;
    ReplyFn done_;
    std::atomic<bool> fired_{false};
};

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
    miniport.Request(size, [](MiniportReply) {});
    MiniportRequest address{ndis::NDIS_REQUEST_QUERY, ndis::OID_802_3_CURRENT_ADDRESS, 8, std::vector<std::uint8_t>(8)};
    miniport.Request(address, [](MiniportReply) {});
}

} // namespace

void DriverHost::AddBinding(const std::u16string& name, std::shared_ptr<Miniport> miniport)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.name == name; });
    if (it != bindings_.end())
        it->miniport = std::move(miniport);
    else
        bindings_.push_back({name, std::move(miniport)});
}

bool DriverHost::RemoveBinding(const std::u16string& name)
{
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.name == name; });
        if (it == bindings_.end())
            return false;
        bindings_.erase(it);
        for (auto& [id, adapter] : adapters_) {
            if (adapter.binding == name)
                adapter.miniport.reset();
        }
    }
    FailOutstanding(name);
    return true;
}

std::vector<std::u16string> DriverHost::Bindings() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::u16string> names;
    for (const Binding& b : bindings_)
        names.push_back(b.name);
    return names;
}

void DriverHost::HoldOid(std::uint32_t oid)
{
    std::lock_guard lock(mutex_);
    heldOids_.insert(oid);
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
    case Op::GetStorePath:       // answered by the daemon that serves this host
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
        std::lock_guard lock(mutex_);
        auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.name == name; });
        if (it == bindings_.end() || !it->miniport)
            return ErrorReply(ERROR_FILE_NOT_FOUND);
        miniport = it->miniport;
        if (nextAdapter_ == 0)
            nextAdapter_ = 1;
        reply.value = nextAdapter_++;
        adapters_[reply.value] = {name, miniport};
    }
    SendOpenQueries(*miniport);
    return reply;
}

Reply DriverHost::Close(std::uint32_t adapter)
{
    std::lock_guard lock(mutex_);
    if (adapters_.erase(adapter) == 0)
        return ErrorReply(ERROR_INVALID_HANDLE);
    return Reply{};
}

void DriverHost::Request(const Call& call, ReplyFn done)
{
    std::shared_ptr<Miniport> miniport;
    std::shared_ptr<Outstanding> entry;
    {
        std::lock_guard lock(mutex_);
        auto it = adapters_.find(call.adapter);
        if (it == adapters_.end()) {
            done(ErrorReply(ERROR_INVALID_HANDLE));
            return;
        }
        if (!it->second.miniport) {
            done(StatusReply(ndis::NDIS_STATUS_ADAPTER_REMOVED));
            return;
        }
        entry = std::make_shared<Outstanding>(it->second.binding, std::move(done));
        if (heldOids_.count(call.oid) != 0) {
            outstanding_.push_back(entry);
            return;
        }
        miniport = it->second.miniport;
    }

    MiniportRequest request{call.type, call.oid, call.bufferLength, call.data};
    request.data.resize(call.bufferLength);
    const std::uint32_t type = call.type;
    const std::uint32_t length = call.bufferLength;
    miniport->Request(request, [entry, type, length](MiniportReply answer) {
        entry->Fire(FromMiniport(std::move(answer), type, length));
    });

    // A request the miniport keeps is remembered, so that taking the card out answers it. The binding may
    // have gone while the miniport had it: then it is answered here.
    bool removed = false;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(outstanding_, [](const std::shared_ptr<Outstanding>& o) { return o->Fired(); });
        if (entry->Fired())
            return;
        auto it = adapters_.find(call.adapter);
        removed = it != adapters_.end() && !it->second.miniport;
        if (!removed)
            outstanding_.push_back(entry);
    }
    if (removed)
        entry->Fire(StatusReply(ndis::NDIS_STATUS_ADAPTER_REMOVED));
}

void DriverHost::FailOutstanding(const std::u16string& binding)
{
    std::vector<std::shared_ptr<Outstanding>> failing;
    {
        std::lock_guard lock(mutex_);
        for (const auto& o : outstanding_) {
            if (o->Binding() == binding)
                failing.push_back(o);
        }
        std::erase_if(outstanding_, [&](const std::shared_ptr<Outstanding>& o) { return o->Binding() == binding; });
    }
    for (const auto& o : failing)
        o->Fire(StatusReply(ndis::NDIS_STATUS_ADAPTER_REMOVED));
}

} // namespace driver
