// Statistics: the traffic counters, the 802.11 counters and the receive counters.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <optional>

namespace driver {

namespace {

// One of the traffic counters: the generic ones are 32 bits wide and wrap, the byte counts are 64 bits.
template <std::uint64_t TrafficCounters::*Counter>
std::uint32_t QueryCounter32(CardModel& card, In, Out out)
{
    return Word(out, static_cast<std::uint32_t>(card.Counters().*Counter));
}

template <std::uint64_t TrafficCounters::*Counter>
std::uint32_t QueryCounter64(CardModel& card, In, Out out)
{
    ndis::put_le64(out, 0, card.Counters().*Counter);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryStatistics(CardModel& card, In, Out out)
{
    const TrafficCounters counters = card.Counters();
    ndis::put_le32(out, 0, static_cast<std::uint32_t>(ndis::STATISTICS_LENGTH));
    for (std::size_t i = 0; i < counters.wlan.size(); ++i)
        ndis::put_le64(out, ndis::StatisticsCounterAt(i), counters.wlan[i]);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryRxErrorCounts(CardModel& card, In, Out out)
{
    const TrafficCounters counters = card.Counters();
    ndis::put_le32(out, 0, static_cast<std::uint32_t>(out.size()));
    for (std::size_t i = 0; i < counters.receiveKinds.size(); ++i)
        ndis::put_le32(out, ndis::CountBlockCounterAt(i), counters.receiveKinds[i]);
    return ndis::NDIS_STATUS_SUCCESS;
}

// Of what a monitor asks of the station, the card knows only how long it has been associated.
std::uint32_t QueryStationFigures(CardModel& card, In, Out out)
{
    const std::optional<std::uint64_t> associatedMs = card.AssociatedForMs();
    if (associatedMs) {
        ndis::put_le32(out, ndis::STATION_KNOWN_AT, ndis::STATION_KNOWS_SECONDS);
        ndis::put_le32(out, ndis::STATION_SECONDS_AT, static_cast<std::uint32_t>(*associatedMs / 1000));
    }
    return ndis::NDIS_STATUS_SUCCESS;
}

// Bit 0: the card is ready; bit 1: radio on; bit 2: associated; bit 3: a survey runs.
std::uint32_t QueryStatusWord(CardModel& card, In, Out out)
{
    std::uint32_t word = 1;
    word |= card.settings().radioOn ? 2u : 0u;
    word |= card.Associated() ? 4u : 0u;
    word |= card.Surveying() ? 8u : 0u;
    ndis::put_le32(out, 0, word);
    return ndis::NDIS_STATUS_SUCCESS;
}

} // namespace

void AddStatisticsOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_PRIV_BYTES_SENT, QueryCounter64<&TrafficCounters::bytesSent>, nullptr},
                     {ndis::OID_PRIV_BYTES_RECEIVED, QueryCounter64<&TrafficCounters::bytesReceived>, nullptr},
                     {ndis::OID_GEN_XMIT_OK, QueryCounter32<&TrafficCounters::framesSentOk>, nullptr},
                     {ndis::OID_GEN_XMIT_ERROR, QueryCounter32<&TrafficCounters::sendErrors>, nullptr},
                     {ndis::OID_GEN_RCV_OK, QueryCounter32<&TrafficCounters::framesReceivedOk>, nullptr},
                     {ndis::OID_GEN_RCV_ERROR, QueryCounter32<&TrafficCounters::receiveErrors>, nullptr},
                     {ndis::OID_PRIV_STATISTICS, QueryStatistics, nullptr},
                     {ndis::OID_PRIV_RX_ERROR_COUNTS, QueryRxErrorCounts, nullptr},
                     {ndis::OID_PRIV_STATUS_WORD, QueryStatusWord, nullptr},
                     {ndis::OID_PRIV_STATION_FIGURES, QueryStationFigures, nullptr},
                 });
}

} // namespace driver
