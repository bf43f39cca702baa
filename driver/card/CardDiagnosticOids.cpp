// Diagnostics: the commands without data, their parameters and result block, the frame block, the
// diagnostic counters and the driver's information block.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <algorithm>
#include <string_view>

namespace driver {

namespace {

// 29 characters, which must stay within the 64 bytes that the information block reserves for them.
// The remaining 35 bytes stay zero because the reply arrives zero-filled.
constexpr std::string_view kDescription = "SDIO 802.11b WLAN card driver";
constexpr std::size_t kDescriptionBytes = 64;

std::uint32_t Command(CardModel& card, In, std::uint32_t oid)
{
    DiagnosticState& d = card.diagnostics();
    ++d.commands;
    d.lastCommand = oid;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetParameters(CardModel& card, In in, std::uint32_t)
{
    card.diagnostics().parameters = {ndis::get_le32(in, 0), ndis::get_le32(in, 4)};
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryResult(CardModel& card, In, Out out)
{
    const DiagnosticState& d = card.diagnostics();
    ndis::put_le32(out, 0, d.commands);
    ndis::put_le32(out, 4, d.lastCommand);
    ndis::put_le32(out, 8, d.parameters[0]);
    ndis::put_le32(out, 12, d.parameters[1]);
    ndis::put_le32(out, 16, d.frameBlocks);
    ndis::put_le64(out, 20, d.frameBytes);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetFrameBlock(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t length = ndis::get_le32(in, 0);
    if (length > ndis::FRAME_BLOCK_MAX_DATA)
        return ndis::NDIS_STATUS_INVALID_DATA;
    DiagnosticState& d = card.diagnostics();
    ++d.frameBlocks;
    d.frameBytes += length;
    return ndis::NDIS_STATUS_SUCCESS;
}

// Frame blocks sent, diagnostic commands received, and the frame bytes sent (low 32 bits).
std::uint32_t QueryDiagCounts(CardModel& card, In, Out out)
{
    const DiagnosticState& d = card.diagnostics();
    ndis::put_le32(out, 0, static_cast<std::uint32_t>(out.size()));
    ndis::put_le32(out, ndis::CountBlockCounterAt(0), d.frameBlocks);
    ndis::put_le32(out, ndis::CountBlockCounterAt(1), d.commands);
    ndis::put_le32(out, ndis::CountBlockCounterAt(2), static_cast<std::uint32_t>(d.frameBytes));
    return ndis::NDIS_STATUS_SUCCESS;
}

// Length, description, the four version numbers, MAC address, EEPROM size, channel and radio state.
std::uint32_t QueryInfoBlock(CardModel& card, In, Out out)
{
    const ScenarioCard& c = card.scenario().card;
    ndis::put_le32(out, 0, static_cast<std::uint32_t>(out.size()));
    std::copy(kDescription.begin(), kDescription.end(), out.begin() + 4);
    const std::size_t at = 4 + kDescriptionBytes;
    ndis::put_le16(out, at, c.versionMajor);
    ndis::put_le16(out, at + 2, c.versionMinor);
    ndis::put_le16(out, at + 4, c.versionBuild);
    ndis::put_le16(out, at + 6, c.versionRevision);
    std::copy(c.mac.begin(), c.mac.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 8));
    ndis::put_le16(out, at + 14, card.registers().EepromBytes());
    ndis::put_le32(out, at + 16, static_cast<std::uint32_t>(card.settings().channel));
    ndis::put_le32(out, at + 20, card.settings().radioOn ? 1 : 0);
    return ndis::NDIS_STATUS_SUCCESS;
}

} // namespace

// A null entry marks the direction that an OID does not serve: commands, parameters and frame
// blocks are set only, the other blocks query only. The order here is free, as the full table is
// sorted after all families are added.
void AddDiagnosticOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_PRIV_DIAG_COMMAND_A, nullptr, Command},
                     {ndis::OID_PRIV_DIAG_COMMAND_B, nullptr, Command},
                     {ndis::OID_PRIV_DIAG_COMMAND_C, nullptr, Command},
                     {ndis::OID_PRIV_DIAG_COMMAND_D, nullptr, Command},
                     {ndis::OID_PRIV_DIAG_COMMAND_E, nullptr, Command},
                     {ndis::OID_PRIV_DIAG_COMMAND_F, nullptr, Command},
                     {ndis::OID_PRIV_DIAG_PARAMETERS, nullptr, SetParameters},
                     {ndis::OID_PRIV_DIAG_RESULT, QueryResult, nullptr},
                     {ndis::OID_PRIV_FRAME_BLOCK, nullptr, SetFrameBlock},
                     {ndis::OID_PRIV_DIAG_COUNTS, QueryDiagCounts, nullptr},
                     {ndis::OID_PRIV_INFO_BLOCK, QueryInfoBlock, nullptr},
                 });
}

} // namespace driver
