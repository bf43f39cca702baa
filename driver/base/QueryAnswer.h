// Answers to a query of fixed-size data, the way a miniport gives them: the data when the caller's buffer
// holds it, NDIS_STATUS_INVALID_LENGTH with the bytes needed when it does not.
#pragma once

#include "driver/Miniport.h"
#include "platform/ndis/NdisStatus.h"

#include <cstdint>
#include <span>

namespace driver {

inline MiniportReply AnswerQuery(const MiniportRequest& request, std::span<const std::uint8_t> value)
{
    MiniportReply reply;
    const auto size = static_cast<std::uint32_t>(value.size());
    if (request.bufferLength < size) {
        reply.status = ndis::NDIS_STATUS_INVALID_LENGTH;
        reply.bytesNeeded = size;
        return reply;
    }
    reply.data.assign(value.begin(), value.end());
    reply.bytesDone = size;
    return reply;
}

inline MiniportReply NotSupported()
{
    MiniportReply reply;
    reply.status = ndis::NDIS_STATUS_NOT_SUPPORTED;
    return reply;
}

} // namespace driver
