// Statistics and diagnostics: traffic counters, the baseband, MAC and auxiliary registers, the EEPROM,
// the driver version and the driver's raw diagnostic requests.
#include "adapter/CCardAdapter.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"
#include "platform/win/Prompt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Offsets of the twelve 64-bit counters of the 802.11 statistics block, in the order of their out-values.
constexpr auto kCounterOffsets = [] {
    std::array<std::size_t, ndis::STATISTICS_COUNTER_COUNT> at{};
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = ndis::StatisticsCounterAt(i);
    return at;
}();
constexpr std::size_t kDuplicateFramesOffset = kCounterOffsets[8];
constexpr std::size_t kFramesReceivedOffset = kCounterOffsets[9];
// Frames sent, ACK failures, frames received and FCS errors are always reported; a caller presets any
// other counter to -1 when it does not want it.
constexpr std::array<bool, 12> kAlwaysReported = {true,  false, false, false, false, false,
                                                  false, true,  false, true,  false, true};

std::array<BYTE, ndis::EEPROM_REQUEST_LENGTH> EepromRequest(BYTE op, BYTE target, BYTE index, WORD data)
{
    std::array<BYTE, ndis::EEPROM_REQUEST_LENGTH> request{op, target, index, 0, 0, 0};
    ndis::put_le16(request, ndis::EEPROM_DATA_AT, data);
    return request;
}

std::uint32_t Low32(std::span<const BYTE> block, std::size_t offset)
{
    return static_cast<std::uint32_t>(ndis::get_le64(block, offset));
}

// The three counters of a count block; the word before them carries nothing for us.
void ReadCountBlock(std::span<const BYTE> block, int* first, int* second, int* third)
{
    *first = ndis::get_le32s(block, ndis::CountBlockCounterAt(0));
    *second = ndis::get_le32s(block, ndis::CountBlockCounterAt(1));
    *third = ndis::get_le32s(block, ndis::CountBlockCounterAt(2));
}

} // namespace

// ---- CWlanAdapter --------------------------------------------------------------------------------------

BOOL CWlanAdapter::ReadBBCR(BYTE index, BYTE* value)
{
    std::array<BYTE, ndis::BBCR_REQUEST_LENGTH> buffer{ndis::REGISTER_READ, index, 0};
    if (!SetBuffer(ndis::OID_PRIV_BBCR, buffer)) {
        AfxMessageBox(u"Failed to set configuration");
        return FALSE;
    }
    if (!QueryBuffer(ndis::OID_PRIV_BBCR, buffer)) {
        AfxMessageBox(u"Failed to read configuration");
        return FALSE;
    }
    *value = buffer[2];
    return TRUE;
}

BOOL CWlanAdapter::WriteBBCR(BYTE index, BYTE value)
{
    std::array<BYTE, ndis::BBCR_REQUEST_LENGTH> buffer{ndis::REGISTER_WRITE, index, value};
    if (!SetBuffer(ndis::OID_PRIV_BBCR, buffer)) {
        AfxMessageBox(u"Failed to set configuration");
        return FALSE;
    }
    return TRUE;
}

BOOL CWlanAdapter::GetDriverVersionText(CString* text)
{
    DWORD version = 0;
    if (!QueryWord(ndis::OID_GEN_VENDOR_DRIVER_VERSION, &version)) {
        AfxMessageBox(u"Failed to read driver version");
        return FALSE;
    }
    text->Empty();
    text->Format(u"%d.%d", static_cast<int>(version >> 16), static_cast<int>(version & 0xFFFFU));
    return TRUE;
}

// ---- CCardAdapter: statistics ---------------------------------------------------------------------------

BOOL CCardAdapter::GetTrafficStatistics(std::uint64_t* bytesSent, std::uint64_t* bytesReceived, int* sentOk,
                                        int* sendErrors, int* receivedOk, int* receivedGood, int* receiveErrors)
{
    // Each counter is handed out as soon as it has been read, so a later failure keeps the earlier ones.
    auto byteCount = [this](DWORD oid, std::uint64_t* out) {
        std::array<BYTE, ndis::COUNTER64_LENGTH> reply{};
        if (!QueryBuffer(oid, reply))
            return false;
        *out = ndis::get_le64(reply, 0);
        return true;
    };
    auto frameCount = [this](DWORD oid, int* out) {
        DWORD word = 0;
        if (!QueryWord(oid, &word))
            return false;
        *out = static_cast<int>(word);
        return true;
    };
    if (!byteCount(ndis::OID_PRIV_BYTES_SENT, bytesSent) || !byteCount(ndis::OID_PRIV_BYTES_RECEIVED, bytesReceived) ||
        !frameCount(ndis::OID_GEN_XMIT_OK, sentOk) || !frameCount(ndis::OID_GEN_XMIT_ERROR, sendErrors) ||
        !frameCount(ndis::OID_GEN_RCV_OK, receivedOk) || !frameCount(ndis::OID_GEN_RCV_ERROR, receiveErrors))
        return FALSE;
    std::array<BYTE, ndis::STATISTICS_LENGTH> statistics{};
    if (!QueryExact(ndis::OID_PRIV_STATISTICS, statistics))
        return FALSE;
    int management = 0;
    int control = 0;
    int nullData = 0;
    if (!GetRxErrorCounts(&management, &control, &nullData))
        return FALSE;
    // Frames whose CRC checked out: the three receive counters, the duplicates and the frames the 802.11
    // layer passed up. The sum wraps like the driver's own 32-bit counters.
    std::uint32_t good = static_cast<std::uint32_t>(management) + static_cast<std::uint32_t>(control) +
        static_cast<std::uint32_t>(nullData) + Low32(statistics, kDuplicateFramesOffset) +
        Low32(statistics, kFramesReceivedOffset);
    *receivedGood = static_cast<int>(good);
    return TRUE;
}

BOOL CCardAdapter::GetWlanCounters(int* framesSent, int* multicastSent, int* failed, int* retries, int* multipleRetries,
                                   int* rtsSuccesses, int* rtsFailures, int* ackFailures, int* duplicates,
                                   int* framesReceived, int* multicastReceived, int* fcsErrors)
{
    std::array<BYTE, ndis::STATISTICS_LENGTH> statistics{};
    if (!QueryBuffer(ndis::OID_PRIV_STATISTICS, statistics))
        return FALSE;
    std::array<int*, kCounterOffsets.size()> outs = {framesSent,     multicastSent,     failed,
                                                     retries,        multipleRetries,   rtsSuccesses,
                                                     rtsFailures,    ackFailures,       duplicates,
                                                     framesReceived, multicastReceived, fcsErrors};
    for (std::size_t i = 0; i < outs.size(); ++i) {
        if (!kAlwaysReported[i] && *outs[i] == -1)
            *outs[i] = 0;
        else
            *outs[i] = static_cast<int>(Low32(statistics, kCounterOffsets[i]));
    }
    return TRUE;
}

BOOL CCardAdapter::GetRxErrorCounts(int* managementReceived, int* controlReceived, int* nullDataReceived)
{
    std::array<BYTE, ndis::COUNT_BLOCK_LENGTH> reply{};
    if (!QueryExact(ndis::OID_PRIV_RX_ERROR_COUNTS, reply))
        return FALSE;
    ReadCountBlock(reply, managementReceived, controlReceived, nullDataReceived);
    return TRUE;
}

BOOL CCardAdapter::GetDiagCounts(int* frameBlocksSent, int* commandsReceived, int* frameBytesSent)
{
    std::array<BYTE, ndis::COUNT_BLOCK_LENGTH> reply{};
    if (!QueryExact(ndis::OID_PRIV_DIAG_COUNTS, reply))
        return FALSE;
    ReadCountBlock(reply, frameBlocksSent, commandsReceived, frameBytesSent);
    return TRUE;
}

// ---- CCardAdapter: registers and EEPROM -----------------------------------------------------------------

BOOL CCardAdapter::ReadMCR(DWORD address, DWORD* value)
{
    std::array<BYTE, ndis::MCR_REQUEST_LENGTH> buffer{ndis::REGISTER_READ};
    ndis::put_le32(buffer, ndis::MCR_ADDRESS_AT, address);
    if (!SetBuffer(ndis::OID_PRIV_MCR, buffer) || !QueryBuffer(ndis::OID_PRIV_MCR, buffer))
        return FALSE;
    *value = ndis::get_le32(buffer, ndis::MCR_VALUE_AT);
    return TRUE;
}

BOOL CCardAdapter::WriteMCR(DWORD address, const DWORD* value)
{
    std::array<BYTE, ndis::MCR_REQUEST_LENGTH> buffer{ndis::REGISTER_WRITE};
    ndis::put_le32(buffer, ndis::MCR_ADDRESS_AT, address);
    ndis::put_le32(buffer, ndis::MCR_VALUE_AT, *value);
    return SetBuffer(ndis::OID_PRIV_MCR, buffer);
}

BOOL CCardAdapter::GetHardwareFlag(int* flag)
{
    // Bit 30 of this MAC register tells the hardware variant.
    constexpr DWORD kVariantRegister = 0x2F4;
    DWORD reg = 0;
    if (!ReadMCR(kVariantRegister, &reg))
        return FALSE;
    *flag = static_cast<int>((reg >> 30) & 1U);
    return TRUE;
}

BOOL CCardAdapter::WriteAuxRegister(BYTE address, DWORD value, BOOL skip)
{
    if (skip != 0)
        return TRUE;
    std::array<BYTE, ndis::AUX_REQUEST_LENGTH> buffer{address};
    ndis::put_le32(buffer, ndis::AUX_VALUE_AT, value);
    return SetBuffer(ndis::OID_PRIV_AUX_REGISTER, buffer);
}

BOOL CCardAdapter::ReadAuxRegister(BYTE address, BOOL skip)
{
    if (skip != 0)
        return TRUE;
    std::array<BYTE, ndis::AUX_REQUEST_LENGTH> buffer{address};
    return QueryBuffer(ndis::OID_PRIV_AUX_REGISTER, buffer);
}

BOOL CCardAdapter::GetEepromSize(WORD* size)
{
    auto buffer = EepromRequest(ndis::REGISTER_READ, ndis::EEPROM_TARGET_SIZE, 0, 0);
    if (!SetBuffer(ndis::OID_PRIV_EEPROM, buffer) || !QueryBuffer(ndis::OID_PRIV_EEPROM, buffer))
        return FALSE;
    *size = ndis::get_le16(buffer, ndis::EEPROM_DATA_AT);
    return TRUE;
}

BOOL CCardAdapter::ReadEeprom(BYTE index, WORD* value)
{
    auto buffer = EepromRequest(ndis::REGISTER_READ, ndis::EEPROM_TARGET_WORD, index, 0);
    if (!SetBuffer(ndis::OID_PRIV_EEPROM, buffer) || !QueryBuffer(ndis::OID_PRIV_EEPROM, buffer))
        return FALSE;
    *value = ndis::get_le16(buffer, ndis::EEPROM_DATA_AT);
    return TRUE;
}

BOOL CCardAdapter::WriteEeprom(BYTE index, WORD value)
{
    auto buffer = EepromRequest(ndis::REGISTER_WRITE, ndis::EEPROM_TARGET_WORD, index, value);
    return SetBuffer(ndis::OID_PRIV_EEPROM, buffer);
}

BOOL CCardAdapter::ReadEepromWord19(WORD* value)
{
    return ReadEeprom(19, value);
}

// ---- CCardAdapter: raw diagnostic requests --------------------------------------------------------------

BOOL CCardAdapter::SendDiagCommandA()
{
    return SendCommand(ndis::OID_PRIV_DIAG_COMMAND_A);
}
BOOL CCardAdapter::SendDiagCommandB()
{
    return SendCommand(ndis::OID_PRIV_DIAG_COMMAND_B);
}
BOOL CCardAdapter::SendDiagCommandC()
{
    return SendCommand(ndis::OID_PRIV_DIAG_COMMAND_C);
}
BOOL CCardAdapter::SendDiagCommandD()
{
    return SendCommand(ndis::OID_PRIV_DIAG_COMMAND_D);
}
BOOL CCardAdapter::SendDiagCommandE()
{
    return SendCommand(ndis::OID_PRIV_DIAG_COMMAND_E);
}
BOOL CCardAdapter::SendDiagCommandF()
{
    return SendCommand(ndis::OID_PRIV_DIAG_COMMAND_F);
}

BOOL CCardAdapter::SetDiagParameters(int first, int second)
{
    std::array<BYTE, ndis::WORD_PAIR_LENGTH> request{};
    ndis::put_le32(request, 0, static_cast<std::uint32_t>(first));
    ndis::put_le32(request, 4, static_cast<std::uint32_t>(second));
    return SetBuffer(ndis::OID_PRIV_DIAG_PARAMETERS, request);
}

BOOL CCardAdapter::SendFrameBlock(const BYTE* data, DWORD length, DWORD word1, DWORD word2)
{
    // The block has room for 2348 data bytes; a longer frame cannot be described to the driver.
    if (length > ndis::FRAME_BLOCK_MAX_DATA || (length > 0 && data == nullptr))
        return FALSE;
    std::vector<BYTE> block(ndis::FRAME_BLOCK_LENGTH, 0);
    ndis::put_le32(block, 0, length);
    std::copy_n(data, length, block.begin() + 4);
    ndis::put_le32(block, ndis::FRAME_WORD2_AT, word2);
    ndis::put_le32(block, ndis::FRAME_WORD1_AT, word1);
    return SetBuffer(ndis::OID_PRIV_FRAME_BLOCK, block);
}

BOOL CCardAdapter::ReadDiagResult(BYTE* result)
{
    std::array<BYTE, ndis::DIAG_RESULT_LENGTH> reply{};
    if (!QueryBuffer(ndis::OID_PRIV_DIAG_RESULT, reply))
        return FALSE;
    std::copy(reply.begin(), reply.end(), result);
    return TRUE;
}

BOOL CCardAdapter::ReadInfoBlock(BYTE* block)
{
    std::vector<BYTE> reply(ndis::INFO_BLOCK_LENGTH, 0);
    if (!QueryBuffer(ndis::OID_PRIV_INFO_BLOCK, reply))
        return FALSE;
    std::copy(reply.begin(), reply.end(), block);
    return TRUE;
}

BOOL CCardAdapter::GetStatusWord(int* value)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_STATUS_WORD, &word))
        return FALSE;
    *value = static_cast<int>(word);
    return TRUE;
}
