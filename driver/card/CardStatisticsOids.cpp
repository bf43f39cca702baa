// Statistics: the traffic counters, the 802.11 counters and the receive counters.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <optional>

namespace driver {

namespace {

using ndis::NDIS_STATUS_SUCCESS;
using ndis::put_le32;
using ndis::put_le64;
using In = std::span<const std::uint8_t>;
using Out = std::span<std::uint8_t>;

// The generic counters are 32 bits wide and wrap.
std::uint32_t Low32(Out out, std::uint64_t value)
{
    put_le32(out, 0, static_cast<std::uint32_t>(value));
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t Wide(Out out, std::uint64_t value)
{
    put_le64(out, 0, value);
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryBytesSent(CardModel& card, In, Out out)
{
    return Wide(out, card.Counters().bytesSent);
}
std::uint32_t QueryBytesReceived(CardModel& card, In, Out out)
{
    return Wide(out, card.Counters().bytesReceived);
}
std::uint32_t QueryXmitOk(CardModel& card, In, Out out)
{
    return Low32(out, card.Counters().framesSentOk);
}
std::uint32_t QueryXmitError(CardModel& card, In, Out out)
{
    return Low32(out, card.Counters().sendErrors);
}
std::uint32_t QueryRcvOk(CardModel& card, In, Out out)
{
    return Low32(out, card.Counters().framesReceivedOk);
}
std::uint32_t QueryRcvError(CardModel& card, In, Out out)
{
    return Low32(out, card.Counters().receiveErrors);
}

std::uint32_t QueryStatistics(CardModel& card, In, Out out)
{
    const TrafficCounters counters = card.Counters();
    put_le32(out, 0, static_cast<std::uint32_t>(ndis::STATISTICS_LENGTH));
    for (std::size_t i = 0; i < counters.wlan.size(); ++i)
        put_le64(out, ndis::StatisticsCounterAt(i), counters.wlan[i]);
    return NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryRxErrorCounts(CardModel& card, In, Out out)
{
    const TrafficCounters counters = card.Counters();
    put_le32(out, 0, static_cast<std::uint32_t>(out.size()));
    for (std::size_t i = 0; i < counters.receiveKinds.size(); ++i)
        put_le32(out, ndis::CountBlockCounterAt(i), counters.receiveKinds[i]);
    return NDIS_STATUS_SUCCESS;
}

// Of what a monitor asks of the station, the card knows only how long it has been associated.
std::uint32_t QueryStationFigures(CardModel& card, In, Out out)
{
    const std::optional<std::uint64_t> associatedMs = card.AssociatedForMs();
    if (associatedMs) {
        put_le32(out, ndis::STATION_KNOWN_AT, ndis::STATION_KNOWS_SECONDS);
        put_le32(out, ndis::STATION_SECONDS_AT, static_cast<std::uint32_t>(*associatedMs / 1000));
    }
    return NDIS_STATUS_SUCCESS;
}

// Bit 0: the card is ready; bit 1: radio on; bit 2: associated; bit 3: a survey runs.
std::uint32_t QueryStatusWord(CardModel& card, In, Out out)
{
    std::uint32_t word = 1;
    word |= card.settings().radioOn ? 2u : 0u;
    word |= card.Associated() ? 4u : 0u;
    word |= card.Surveying() ? 8u : 0u;
    put_le32(out, 0, word);
    return NDIS_STATUS_SUCCESS;
}

} // namespace

void AddStatisticsOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_PRIV_BYTES_SENT, QueryBytesSent, nullptr},
                     {ndis::OID_PRIV_BYTES_RECEIVED, QueryBytesReceived, nullptr},
                     {ndis::OID_GEN_XMIT_OK, QueryXmitOk, nullptr},
                     {ndis::OID_GEN_XMIT_ERROR, QueryXmitError, nullptr},
                     {ndis::OID_GEN_RCV_OK, QueryRcvOk, nullptr},
                     {ndis::OID_GEN_RCV_ERROR, QueryRcvError, nullptr},
                     {ndis::OID_PRIV_STATISTICS, QueryStatistics, nullptr},
                     {ndis::OID_PRIV_RX_ERROR_COUNTS, QueryRxErrorCounts, nullptr},
                     {ndis::OID_PRIV_STATUS_WORD, QueryStatusWord, nullptr},
                     {ndis::OID_PRIV_STATION_FIGURES, QueryStationFigures, nullptr},
                 });
}

} // namespace driver
