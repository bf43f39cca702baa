#include "platform/pcandis4/W32N.h"

#include "platform/ndis/NdisStatus.h"
#include "platform/pcandis4/CallNow.h"
#include "platform/pcandis4/Library.h"
#include "platform/pcandis4/RequestRecord.h"
#include "platform/pcandis4/Transport.h"

#include <algorithm>
#include <cstring>
#include <new>

using pcandis4::Call;
using pcandis4::CallNow;
using pcandis4::CallState;
using pcandis4::Clock;
using pcandis4::HandleEntry;
using pcandis4::HandleKind;
using pcandis4::Library;
using pcandis4::Op;
using pcandis4::Reply;

namespace {

// Written only when one of the two open functions fails and never cleared by a success, so it
// means something only right after an INVALID_HANDLE_VALUE, on the same thread.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// INFINITE is replaced by the configured bound, so every wait has an end. The bound is read here
// once; changing it later does not move a deadline already computed.
Clock::time_point DeadlineIn(DWORD timeoutMs)
{
    const unsigned ms = timeoutMs == INFINITE ? pcandis4::WaitBoundMs() : timeoutMs;
    return Clock::now() + std::chrono::milliseconds(ms);
}

std::size_t NameLength(const char16_t* name)
{
    std::size_t n = 0;
    // The scan goes one place past the limit at most. A name of exactly the limit returns the
    // limit, and a longer one returns the limit plus one, which the caller refuses without reading
    // further.
    while (n <= pcandis4::kMaxBindingName && name[n] != u'\0')
        ++n;
    return n;
}

// The binding list must be whole UTF-16 names ending in an empty one, or the caller could read past it.
bool WellFormedList(const std::vector<std::uint8_t>& list)
{
    const std::size_t n = list.size();
    if (n < 2 || n % 2 != 0 || list[n - 1] != 0 || list[n - 2] != 0)
        return false;
    // A list with names ends in four zero bytes, the last name's terminator and the empty name.
    // "A" alone is 41 00 00 00 00 00, so n is 6 and bytes 2 to 5 must be zero. The size is even
    // and above 2 here, so n - 4 cannot go below the start.
    return n == 2 || (list[n - 3] == 0 && list[n - 4] == 0);
}

// Null is accepted only together with length 0, so later code may copy length bytes without
// another test.
bool BufferAcceptable(const void* buffer, DWORD length)
{
    return length <= pcandis4::kMaxRequestBuffer && (buffer != nullptr || length == 0);
}

// The buffer has been checked: it is null only when length is 0.
Call RequestCall(const HandleEntry& adapter, DWORD type, DWORD oid, const void* buffer, DWORD length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The bytes are copied into the call, so it does not depend on the caller's buffer once built.
    return pcandis4::RequestCall(adapter.adapter, type, oid,
                                 bytes ? std::vector<std::uint8_t>(bytes, bytes + length)
                                       : std::vector<std::uint8_t>());
}

// Makes a call on the entry's driver with `attempt`, which is false when the call found its daemon gone before
// it reached it: then the call is made anew, once, on the driver reached again, so a restarted daemon goes
// unnoticed.
template <class Attempt>
void MakeOnReached(HANDLE handle, HandleEntry& entry, Attempt attempt)
{
    if (!attempt(entry) && Library::Instance().Recover(handle, entry))
        attempt(entry);
}

// The reply to the call `make` builds for the entry reached.
template <class MakeCall>
Reply CallReached(HANDLE handle, HandleEntry& entry, MakeCall make)
{
    Reply reply;
    MakeOnReached(handle, entry, [&](const HandleEntry& reached) {
        bool foundGone = false;
        reply = CallNow(*reached.transport, make(reached), &foundGone);
        return !foundGone;
    });
    return reply;
}

Call PlainCall(Op op)
{
    Call call;
    call.op = op;
    return call;
}

} // namespace

DWORD W32N_GetLibraryApiVersion()
{
    return W32N_API_VERSION;
}

HANDLE W32N_OpenControlChannel()
{
    auto transport = Library::Instance().Load();
    if (!transport) {
        t_lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    return Library::Instance().AddHandle({HandleKind::Control, std::move(transport), 0, nullptr});
}

DWORD W32N_GetDriverApiVersion(HANDLE control, DWORD* version)
{
    auto entry = Library::Instance().FindHandle(control, HandleKind::Control);
    if (!entry)
        return ERROR_INVALID_HANDLE;
    if (!version)
        return ERROR_INVALID_PARAMETER;
    const Reply reply = CallReached(control, *entry, [](const HandleEntry&) { return PlainCall(Op::GetApiVersion); });
    if (reply.result != 0)
        return reply.result;
    *version = reply.value;
    return ERROR_SUCCESS;
}

void W32N_CloseControlChannel(HANDLE control)
{
    // Nothing is sent to the driver: opening the channel made no call there, so there is none to
    // undo.
    Library::Instance().RemoveHandle(control, HandleKind::Control);
}

DWORD W32N_EnumProtocolBindings(HANDLE control, void* buffer, DWORD bufferSize, DWORD* bytesReturned)
{
    auto entry = Library::Instance().FindHandle(control, HandleKind::Control);
    if (!entry)
        return ERROR_INVALID_HANDLE;
    if (!buffer && bufferSize > 0)
        return ERROR_INVALID_PARAMETER;
    const Reply reply = CallReached(control, *entry, [](const HandleEntry&) { return PlainCall(Op::EnumBindings); });
    if (reply.result != 0)
        return reply.result;
    if (!WellFormedList(reply.data))
        return ERROR_INVALID_DATA;
    const auto needed = static_cast<DWORD>(reply.data.size());
    if (bytesReturned)
        *bytesReturned = needed;
    if (bufferSize < needed)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, reply.data.data(), needed);
    return ERROR_SUCCESS;
}

HANDLE W32N_OpenAdapter(const char16_t* bindingName)
{
    if (!bindingName || NameLength(bindingName) > pcandis4::kMaxBindingName) {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    auto transport = Library::Instance().Load();
    if (!transport) {
        t_lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    Call call;
    call.op = Op::OpenAdapter;
    call.name = bindingName;
    const Reply reply = CallNow(*transport, std::move(call));
    if (reply.result != 0 || reply.value == 0) {
        t_lastError = reply.result != 0 ? reply.result : static_cast<DWORD>(ERROR_GEN_FAILURE);
        return INVALID_HANDLE_VALUE;
    }
    return Library::Instance().AddHandle(
        {HandleKind::Adapter, std::move(transport), reply.value, std::make_shared<const std::u16string>(bindingName)});
}

void W32N_CloseAdapter(HANDLE adapter)
{
    // The handle is removed before the driver is told, so a second close finds no entry and sends
    // nothing. The reply to the close is ignored.
    auto entry = Library::Instance().RemoveHandle(adapter, HandleKind::Adapter);
    if (!entry)
        return;
    Call call;
    call.op = Op::CloseAdapter;
    call.adapter = entry->adapter;
    CallNow(*entry->transport, std::move(call));
}

DWORD W32N_QueryOidSync(HANDLE adapter, DWORD oid, void* buffer, DWORD* length, DWORD* ndisStatus)
{
    auto entry = Library::Instance().FindHandle(adapter, HandleKind::Adapter);
    if (!entry)
        return ERROR_INVALID_HANDLE;
    if (!length || !ndisStatus || !BufferAcceptable(buffer, *length))
        return ERROR_INVALID_PARAMETER;
    const DWORD capacity = *length;
    const Reply reply = CallReached(adapter, *entry, [&](const HandleEntry& reached) {
        return RequestCall(reached, ndis::NDIS_REQUEST_QUERY, oid, buffer, capacity);
    });
    if (reply.result != 0) {
        *length = 0;
        return reply.result;
    }
    *ndisStatus = reply.ndisStatus;
    if (buffer && !reply.data.empty())
        std::memcpy(buffer, reply.data.data(), std::min<std::size_t>(reply.data.size(), capacity));
    if (reply.ndisStatus == ndis::NDIS_STATUS_SUCCESS)
        *length = std::min(reply.bytesDone, capacity);
    else if (reply.ndisStatus == ndis::NDIS_STATUS_INVALID_LENGTH ||
             reply.ndisStatus == ndis::NDIS_STATUS_BUFFER_TOO_SHORT)
        *length = reply.bytesNeeded;
    else
        *length = 0;
    return ERROR_SUCCESS;
}

W32N_REQUEST* W32N_AllocateRequest()
{
    auto* record = new (std::nothrow) W32N_REQUEST{};
    if (!record)
        return nullptr;
    record->Private = new (std::nothrow) W32N_REQUEST_PRIVATE{};
    if (!record->Private) {
        delete record;
        return nullptr;
    }
    // Registered last, once both parts exist, so the set holds no half-built record.
    Library::Instance().AddRecord(record);
    return record;
}

DWORD W32N_SubmitRequest(HANDLE adapter, W32N_REQUEST* request)
{
    if (!request || !Library::Instance().IsRecord(request))
        return ERROR_INVALID_PARAMETER;
    auto entry = Library::Instance().FindHandle(adapter, HandleKind::Adapter);
    if (!entry)
        return ERROR_INVALID_HANDLE;
    W32N_REQUEST_PRIVATE& own = *request->Private;
    if (own.state)
        return W32N_ERROR_BUSY;
    if (request->RequestType > ndis::NDIS_REQUEST_SET || !BufferAcceptable(request->Buffer, request->BufferLength))
        return ERROR_INVALID_PARAMETER;

    own.buffer = request->Buffer;
    own.bufferLength = request->BufferLength;
    own.type = request->RequestType;
    MakeOnReached(adapter, *entry, [&](const HandleEntry& reached) {
        own.state = std::make_shared<CallState>();
        own.transport = reached.transport;
        Call call = RequestCall(reached, own.type, request->Oid, own.buffer, own.bufferLength);
        return own.transport->Start(call, own.state);
    });
    if (own.state->IsComplete())
        return pcandis4::FinishRequest(*request);
    return W32N_PENDING;
}

DWORD W32N_WaitForRequest(W32N_REQUEST* request, DWORD timeoutMs)
{
    if (!request || !Library::Instance().IsRecord(request))
        return ERROR_INVALID_PARAMETER;
    W32N_REQUEST_PRIVATE& own = *request->Private;
    // With nothing in flight there is nothing to wait for, so a repeated wait returns the last
    // result again.
    if (!own.state)
        return own.lastResult;
    if (!own.state->IsComplete())
        own.transport->Await(*own.state, DeadlineIn(timeoutMs));
    // Await returns no verdict, so the state is asked again. Still incomplete means the deadline
    // passed, and the request is given up with ERROR_TIMEOUT.
    if (!own.state->IsComplete())
        return pcandis4::AbandonRequest(*request, ERROR_TIMEOUT);
    return pcandis4::FinishRequest(*request);
}

void W32N_FreeRequest(W32N_REQUEST* request)
{
    // RemoveRecord is check and removal in one, so a second free of the same pointer finds nothing
    // and returns.
    if (!request || !Library::Instance().RemoveRecord(request))
        return;
    delete request->Private;
    delete request;
}

DWORD W32N_Unload()
{
    return Library::Instance().Unload() ? ERROR_SUCCESS : static_cast<DWORD>(ERROR_GEN_FAILURE);
}

DWORD W32N_GetLastError()
{
    return t_lastError;
}
