#include "platform/pcandis4/RequestRecord.h"

#include "platform/ndis/NdisStatus.h"

#include <algorithm>
#include <cstring>

namespace pcandis4 {

DWORD FinishRequest(W32N_REQUEST& record)
{
    W32N_REQUEST_PRIVATE& own = *record.Private;
    const Reply& reply = own.state->GetReply();
    if (reply.result == 0) {
        record.NdisStatus = reply.ndisStatus;
        // The driver may claim more than the buffer; the caller is never told it got more than it gave.
        record.BytesDone = std::min(reply.bytesDone, own.bufferLength);
        record.BytesNeeded = reply.bytesNeeded;
        if (own.type == ndis::NDIS_REQUEST_QUERY && own.buffer) {
            const std::size_t n = std::min<std::size_t>(reply.data.size(), own.bufferLength);
            if (n > 0)
                std::memcpy(own.buffer, reply.data.data(), n);
        }
    }
    own.lastResult = reply.result;
    own.state.reset();
    own.transport.reset();
    return own.lastResult;
}

DWORD AbandonRequest(W32N_REQUEST& record, DWORD code)
{
    W32N_REQUEST_PRIVATE& own = *record.Private;
    own.state.reset();
    own.transport.reset();
    own.lastResult = code;
    return code;
}

} // namespace pcandis4
