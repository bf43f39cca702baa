#include "driver/host/StandInCardMiniport.h"

#include "driver/host/QueryAnswer.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"

namespace driver {

namespace {
// An 802.11 frame's largest payload with its LLC header.
constexpr std::uint32_t kMaximumTotalSize = 1530;
// Direct-sequence spread spectrum, the 802.11b network type.
constexpr std::uint32_t kNetworkTypeDs = 1;

MiniportReply AnswerWord(const MiniportRequest& request, std::uint32_t word)
{
    std::uint8_t value[4] = {};
    ndis::put_le32(value, 0, word);
    return AnswerQuery(request, value);
}
} // namespace

StandInCardMiniport::StandInCardMiniport(std::array<std::uint8_t, 6> mac) : mac_(mac) {}

void StandInCardMiniport::Request(const MiniportRequest& request, Completion complete)
{
    if (request.type != ndis::NDIS_REQUEST_QUERY) {
        complete(NotSupported());
        return;
    }
    switch (request.oid) {
    case ndis::OID_GEN_MAXIMUM_TOTAL_SIZE:
        complete(AnswerWord(request, kMaximumTotalSize));
        return;
    case ndis::OID_802_11_NETWORK_TYPE_IN_USE:
        complete(AnswerWord(request, kNetworkTypeDs));
        return;
    case ndis::OID_802_3_CURRENT_ADDRESS:
        complete(AnswerQuery(request, mac_));
        return;
    default:
        complete(NotSupported());
        return;
    }
}

} // namespace driver
