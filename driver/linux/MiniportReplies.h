// The Linux miniport's short replies: a status alone, one little-endian word, a set of the wrong length
// or of a word out of range.
#pragma once

#include "driver/Miniport.h"
#include "driver/base/QueryAnswer.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"

#include <cstdint>
#include <optional>

namespace driver::kernel {

// The card's rates count 100 bit/s; nl80211 counts 100 kbit/s.
constexpr std::uint32_t kBitrateScale = 1000;

inline MiniportReply Status(std::uint32_t status)
{
    MiniportReply reply;
    reply.status = status;
    return reply;
}

inline MiniportReply Word(const MiniportRequest& request, std::uint32_t word)
{
    std::uint8_t value[4] = {};
    ndis::put_le32(value, 0, word);
    return AnswerQuery(request, value);
}

// The reply to a set whose buffer is not `length` bytes; nothing when it is.
inline std::optional<MiniportReply> WrongLength(const MiniportRequest& request, std::uint32_t length)
{
    if (request.bufferLength == length && request.data.size() >= length)
        return std::nullopt;
    MiniportReply reply = Status(ndis::NDIS_STATUS_INVALID_LENGTH);
    reply.bytesNeeded = length;
    return reply;
}

// The reply to a set that is not one word of at most `highest`; nothing when it is.
inline std::optional<MiniportReply> WrongWord(const MiniportRequest& request, std::uint32_t highest)
{
    if (auto wrong = WrongLength(request, 4))
        return wrong;
    if (ndis::get_le32(request.data, 0) > highest)
        return Status(ndis::NDIS_STATUS_INVALID_DATA);
    return std::nullopt;
}

} // namespace driver::kernel
