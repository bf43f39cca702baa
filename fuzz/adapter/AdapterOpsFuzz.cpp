// The survey, radio and diagnostic operations read what the card's driver answers; a driver may answer
// anything. Each request of an operation here gets its own reply from the input, so operations that
// send several requests (select then read, the eight statistics queries) reach every later step with
// replies of every length and status.
//
// Input: byte 0 chooses the operation. Then one record per request, in the order the operation sends
// them: a flags byte (bit 0: the driver fails the request), a 16-bit little-endian length, then that
// many reply bytes (fewer when the input ends). Requests past the last record succeed with an empty reply.
#include "driver/Miniport.h"
#include "fuzz/support/AdapterWorld.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Hands out the input's reply records one request at a time.
class RecordMiniport final : public driver::Miniport {
public:
    void Load(std::span<const std::uint8_t> records) { m_records = records; }

    void Request(const driver::MiniportRequest& request, driver::Completion complete) override
    {
        driver::MiniportReply reply;
        if (m_records.size() >= kHeader) {
            const bool fail = (m_records[0] & 1) != 0;
            const std::size_t claimed = m_records[1] | (m_records[2] << 8);
            const std::size_t length = std::min(claimed, m_records.size() - kHeader);
            const auto body = m_records.subspan(kHeader, length);
            std::vector<std::uint8_t> bytes(body.begin(), body.end());
            m_records = m_records.subspan(kHeader + length);
            reply.status = fail ? ndis::NDIS_STATUS_FAILURE : ndis::NDIS_STATUS_SUCCESS;
            // A driver may claim more than it wrote or than the buffer holds; the host must hold it to both.
            reply.bytesDone = static_cast<std::uint32_t>(bytes.size());
            if (request.type == ndis::NDIS_REQUEST_QUERY)
                reply.data = std::move(bytes);
        } else {
            m_records = {};
        }
        complete(std::move(reply));
    }

private:
    static constexpr std::size_t kHeader = 3;
    std::span<const std::uint8_t> m_records;
};

// The fuzz bytes as text, one character each, for the key-block operations' hex parser.
CString TextOf(std::span<const std::uint8_t> bytes)
{
    std::u16string text;
    for (std::uint8_t b : bytes)
        text += static_cast<char16_t>(b);
    return CString(text);
}

void RunOperation(CCardAdapter& a, unsigned which, std::span<const std::uint8_t> rest)
{
    int i[12] = {};
    std::uint64_t q1 = 0, q2 = 0;
    WORD w = 0;
    DWORD dw = 0;
    BYTE b = 0;
    BOOL f1 = 0, f2 = 0;
    CString text;
    std::vector<BYTE> block(ndis::BSSID_LIST_LENGTH); // the largest buffer any of them fills
    NDIS_802_11_CONFIGURATION config{};
    const CString hex = TextOf(rest.first(std::min<std::size_t>(rest.size(), 60)));
    const int count = rest.empty() ? 0 : static_cast<std::int8_t>(rest[0]);
    switch (which) {
    case 0:
        a.GetNetworkType(&i[0]);
        break;
    case 1:
        a.GetBssidList(block.data());
        break;
    case 2:
        a.GetAuthMode(&i[0]);
        break;
    case 3:
        a.IsWepEnabled(&i[0]);
        break;
    case 4:
        a.WriteKeyBlock(hex, count, &text);
        break;
    case 5:
        a.ReadKeyBlock(hex, count, &text);
        break;
    case 6:
        a.ReadIndexedRecord(7, block.data());
        break;
    case 7:
        a.GetOptionFlags(&f1, &f2);
        break;
    case 8:
        a.GetChannel(&config, &i[0]);
        break;
    case 9:
        a.GetPowerMode(&i[0]);
        break;
    case 10:
        a.GetPreambleType(&i[0]);
        break;
    case 11:
        a.GetFragThreshold(&i[0]);
        break;
    case 12:
        a.GetEnvironmentCondition(&i[0]);
        break;
    case 13:
        a.GetRxAntenna(&i[0]);
        break;
    case 14:
        a.QuerySettingWord(&i[0]);
        break;
    case 15:
        a.GetTrafficStatistics(&q1, &q2, &i[0], &i[1], &i[2], &i[3], &i[4]);
        break;
    case 16:
        a.GetWlanCounters(&i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &i[6], &i[7], &i[8], &i[9], &i[10], &i[11]);
        break;
    case 17:
        a.GetDiagCounts(&i[0], &i[1], &i[2]);
        break;
    case 18:
        a.ReadBBCR(5, &b);
        break;
    case 19:
        a.ReadMCR(0x2F4, &dw);
        break;
    case 20:
        a.GetHardwareFlag(&i[0]);
        break;
    case 21:
        a.GetEepromSize(&w);
        break;
    case 22:
        a.ReadEepromWord19(&w);
        break;
    case 23:
        a.GetDriverVersionText(&text);
        break;
    case 24:
        a.ReadDiagResult(block.data());
        break;
    case 25:
        a.ReadInfoBlock(block.data());
        break;
    case 26:
        a.GetStatusWord(&i[0]);
        break;
    case 27:
        a.ReadAuxRegister(3, FALSE);
        break;
    default:
        break;
    }
}

constexpr unsigned kOperations = 28;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    auto& world = fuzz::TheWorld<RecordMiniport>();
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    world.card->Load(rest);
    RunOperation(*world.adapter, data[0] % kOperations, rest);
    world.card->Load({});
    return 0;
}
