/*
 * Answers from nothing but the medium and address fixed at construction, and completes each
 * request once, before Request returns.
 */
#include "driver/host/StandInMiniport.h"

#include "driver/base/QueryAnswer.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/Oids.h"

namespace driver {

namespace {
// The largest Ethernet frame without its frame check sequence, and an 802.11 frame's largest payload
// with its LLC header.
constexpr std::uint32_t kWiredTotalSize = 1514;
constexpr std::uint32_t kWirelessTotalSize = 1530;

MiniportReply AnswerWord(const MiniportRequest& request, std::uint32_t word)
{
    std::uint8_t value[4] = {};
    // Little-endian whatever the host's own order: 1514 (0x05EA) is stored as EA 05 00 00.
    ndis::put_le32(value, 0, word);
    return AnswerQuery(request, value);
}
} // namespace

void StandInMiniport::Request(const MiniportRequest& request, Completion complete)
{
    const bool wireless = m_medium == Medium::Wireless;
    // Tested before the OID, so setting one of the OIDs answered below is refused as well.
    if (request.type != ndis::NDIS_REQUEST_QUERY) {
        complete(NotSupported());
        return;
    }
    switch (request.oid) {
    case ndis::OID_GEN_MAXIMUM_TOTAL_SIZE:
        complete(AnswerWord(request, wireless ? kWirelessTotalSize : kWiredTotalSize));
        return;
    case ndis::OID_802_11_NETWORK_TYPE_IN_USE:
        // A wired adapter gives the same reply here as for an OID it does not know.
        complete(wireless ? AnswerWord(request, ndis::WordOf(ndis::NetworkType::DirectSequence)) : NotSupported());
        return;
    case ndis::OID_802_3_CURRENT_ADDRESS:
        complete(AnswerQuery(request, m_mac));
        return;
    default:
        complete(NotSupported());
        return;
    }
}

} // namespace driver
