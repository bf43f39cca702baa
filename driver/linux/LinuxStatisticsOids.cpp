// Statistics: the interface's counters (rtnetlink IFLA_STATS64), with the access point's station entry
// for the 802.11 counters.
#include "driver/linux/LinuxMiniport.h"

#include "driver/base/QueryAnswer.h"
#include "driver/linux/MiniportReplies.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

namespace driver::kernel {

template <MiniportReply (LinuxMiniport::*answer)(const MiniportRequest&, const LinkCounters&)>
MiniportReply LinuxMiniport::OnCounters(const MiniportRequest& request)
{
    const auto counters = m_snapshot.Counters();
    if (const std::uint32_t failed = StatusOf(counters.error, "read the interface counters"))
        return Status(failed);
    return (this->*answer)(request, counters.value);
}

// The generic counters are 32 bits wide and wrap.
template <std::uint64_t LinkCounters::*counter>
MiniportReply LinuxMiniport::QueryCounter32(const MiniportRequest& request, const LinkCounters& counters)
{
    return Word(request, static_cast<std::uint32_t>(counters.*counter));
}

template <std::uint64_t LinkCounters::*counter>
MiniportReply LinuxMiniport::QueryCounter64(const MiniportRequest& request, const LinkCounters& counters)
{
    std::uint8_t bytes[ndis::COUNTER64_LENGTH] = {};
    ndis::put_le64(bytes, 0, counters.*counter);
    return AnswerQuery(request, bytes);
}

// The card's receive error kinds have no counterpart in the kernel's counters.
MiniportReply LinuxMiniport::QueryRxErrorCounts(const MiniportRequest& request, const LinkCounters&)
{
    std::uint8_t block[ndis::COUNT_BLOCK_LENGTH] = {};
    ndis::put_le32(block, 0, sizeof block);
    return AnswerQuery(request, block);
}

// The 802.11 counters: frames, failures and retries of the access point's station entry where there is
// one; the FCS errors where the kernel's driver counts them.
MiniportReply LinuxMiniport::QueryStatistics(const MiniportRequest& request, const LinkCounters& c)
{
    StationInfo station;
    Link link;
    std::uint32_t status = ndis::NDIS_STATUS_SUCCESS;
    if (ReadLink(link, status) && link.bss) {
        const auto answer = m_snapshot.Station(link.bss->bssid);
        if (answer.error == 0)
            station = answer.value;
    }
    std::uint8_t record[ndis::STATISTICS_LENGTH] = {};
    ndis::put_le32(record, 0, static_cast<std::uint32_t>(ndis::STATISTICS_LENGTH));
    ndis::put_le64(record, 8, c.txPackets);
    ndis::put_le64(record, 24, station.txFailed);
    ndis::put_le64(record, 32, station.txRetries);
    ndis::put_le64(record, 80, c.rxPackets);
    ndis::put_le64(record, 88, c.multicast);
    ndis::put_le64(record, 96, c.rxCrcErrors);
    return AnswerQuery(request, record);
}

// The access point's station entry: the receive rate, the beacons lost and the time since association,
// each where the kernel's driver counts it. No link, or no entry, knows none of them.
MiniportReply LinuxMiniport::QueryStationFigures(const MiniportRequest& request, const Link& link)
{
    std::uint8_t record[ndis::STATION_FIGURES_LENGTH] = {};
    if (link.Joined()) {
        const auto answer = m_snapshot.Station(link.bss->bssid);
        const StationInfo& station = answer.value;
        std::uint32_t known = 0;
        if (answer.error == 0 && station.rxBitrate != 0) {
            known |= ndis::STATION_KNOWS_RECEIVE_RATE;
            ndis::put_le32(record, ndis::STATION_RECEIVE_RATE_AT, station.rxBitrate * kBitrateScale);
        }
        if (answer.error == 0 && station.beaconLoss) {
            known |= ndis::STATION_KNOWS_BEACONS_LOST;
            ndis::put_le32(record, ndis::STATION_BEACONS_LOST_AT, *station.beaconLoss);
        }
        if (answer.error == 0 && station.connectedSeconds) {
            known |= ndis::STATION_KNOWS_SECONDS;
            ndis::put_le32(record, ndis::STATION_SECONDS_AT, *station.connectedSeconds);
        }
        ndis::put_le32(record, ndis::STATION_KNOWN_AT, known);
    }
    return AnswerQuery(request, record);
}

std::span<const LinuxMiniport::OidHandler> LinuxMiniport::StatisticsOids()
{
    using L = LinuxMiniport;
    static constexpr OidHandler kOids[] = {
        {ndis::OID_GEN_XMIT_OK, &L::OnCounters<&L::QueryCounter32<&LinkCounters::txPackets>>, nullptr},
        {ndis::OID_GEN_RCV_OK, &L::OnCounters<&L::QueryCounter32<&LinkCounters::rxPackets>>, nullptr},
        {ndis::OID_GEN_XMIT_ERROR, &L::OnCounters<&L::QueryCounter32<&LinkCounters::txErrors>>, nullptr},
        {ndis::OID_GEN_RCV_ERROR, &L::OnCounters<&L::QueryCounter32<&LinkCounters::rxErrors>>, nullptr},
        {ndis::OID_PRIV_BYTES_SENT, &L::OnCounters<&L::QueryCounter64<&LinkCounters::txBytes>>, nullptr},
        {ndis::OID_PRIV_BYTES_RECEIVED, &L::OnCounters<&L::QueryCounter64<&LinkCounters::rxBytes>>, nullptr},
        {ndis::OID_PRIV_STATISTICS, &L::OnCounters<&L::QueryStatistics>, nullptr},
        {ndis::OID_PRIV_RX_ERROR_COUNTS, &L::OnCounters<&L::QueryRxErrorCounts>, nullptr},
        {ndis::OID_PRIV_STATION_FIGURES, &L::OnLink<&L::QueryStationFigures>, nullptr},
    };
    return kOids;
}

} // namespace driver::kernel
