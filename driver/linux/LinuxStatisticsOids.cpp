// Statistics: the interface's counters (rtnetlink IFLA_STATS64), with the access point's station entry
// for the 802.11 counters.
#include "driver/linux/LinuxMiniport.h"

#include "driver/host/QueryAnswer.h"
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

void LinuxMiniport::AddStatisticsOids(std::vector<OidHandler>& table)
{
    using L = LinuxMiniport;
    table.insert(table.end(),
                 {
                     {ndis::OID_GEN_XMIT_OK, &L::OnCounters<&L::QueryCounter32<&LinkCounters::txPackets>>, nullptr},
                     {ndis::OID_GEN_RCV_OK, &L::OnCounters<&L::QueryCounter32<&LinkCounters::rxPackets>>, nullptr},
                     {ndis::OID_GEN_XMIT_ERROR, &L::OnCounters<&L::QueryCounter32<&LinkCounters::txErrors>>, nullptr},
                     {ndis::OID_GEN_RCV_ERROR, &L::OnCounters<&L::QueryCounter32<&LinkCounters::rxErrors>>, nullptr},
                     {ndis::OID_PRIV_BYTES_SENT, &L::OnCounters<&L::QueryCounter64<&LinkCounters::txBytes>>, nullptr},
                     {ndis::OID_PRIV_BYTES_RECEIVED, &L::OnCounters<&L::QueryCounter64<&LinkCounters::rxBytes>>,
                      nullptr},
                     {ndis::OID_PRIV_STATISTICS, &L::OnCounters<&L::QueryStatistics>, nullptr},
                     {ndis::OID_PRIV_RX_ERROR_COUNTS, &L::OnCounters<&L::QueryRxErrorCounts>, nullptr},
                 });
}

} // namespace driver::kernel
