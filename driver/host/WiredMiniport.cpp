#include "driver/host/WiredMiniport.h"

#include "driver/host/QueryAnswer.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"

namespace driver {

namespace {
// The largest Ethernet frame without its frame check sequence.
constexpr std::uint32_t kMaximumTotalSize = 1514;
} // namespace

WiredMiniport::WiredMiniport(std::array<std::uint8_t, 6> mac) : mac_(mac) {}

void WiredMiniport::Request(const MiniportRequest& request, Completion complete)
{
    if (request.type != ndis::NDIS_REQUEST_QUERY) {
        complete(NotSupported());
        return;
    }
    switch (request.oid) {
    case ndis::OID_GEN_MAXIMUM_TOTAL_SIZE: {
        std::uint8_t value[4] = {};
        ndis::put_le32(value, 0, kMaximumTotalSize);
        complete(AnswerQuery(request, value));
        return;
    }
    case ndis::OID_802_3_CURRENT_ADDRESS:
        complete(AnswerQuery(request, mac_));
        return;
    default:
        complete(NotSupported());
        return;
    }
}

} // namespace driver
