// Site survey and association: network type, SSID, authentication and WEP, the survey itself, and the
// raw key-block, indexed-record and option-flag requests of the same driver family.
#include "adapter/CCardAdapter.h"
#include "adapter/CNdisChannel.h"
#include "platform/base/SsidText.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"
#include "platform/win/Prompt.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace {

// Network types in the order of the Configuration dialog's list.
constexpr int kInfrastructure = 0;
constexpr int kAdHoc = 1;
constexpr int kAccessPoint = 2;

constexpr DWORD kRoleStation = ndis::WordOf(ndis::DeviceRole::Station);
constexpr DWORD kRoleAccessPoint = ndis::WordOf(ndis::DeviceRole::AccessPoint);
constexpr DWORD kModeAdHoc = ndis::WordOf(ndis::InfrastructureMode::AdHoc);
constexpr DWORD kModeInfrastructure = ndis::WordOf(ndis::InfrastructureMode::Infrastructure);

constexpr BYTE kKeyModeWrite = static_cast<BYTE>(ndis::KeyMode::Write);
constexpr BYTE kKeyModeRead = static_cast<BYTE>(ndis::KeyMode::ReadBack);
constexpr std::size_t kHexTextMax = 49;

// The key block carries key material: it must not linger on the stack after the request.
void Wipe(std::span<BYTE> bytes)
{
    volatile BYTE* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One pair of key characters, read the way the C runtime reads base 16: blanks first, then digits up to
// the first other character; no digits reads as 0.
BYTE ParseHexPair(std::u16string_view pair)
{
    std::size_t i = 0;
    while (i < pair.size() && IsBlank(pair[i]))
        ++i;
    unsigned value = 0;
    for (; i < pair.size() && HexDigitValue(pair[i]) >= 0; ++i)
        value = value * 16 + static_cast<unsigned>(HexDigitValue(pair[i]));
    return static_cast<BYTE>(value);
}

void AppendHex(CString* text, std::span<const BYTE> bytes)
{
    for (BYTE b : bytes)
        *text += FormatString(u"%02x", b);
}

// Sends the key block (keyBytes converted from hexText, then the mode byte), reads the driver's answer
// back into it and shows the first shownBytes of it as hex text.
BOOL ExchangeKeyBlock(CWlanAdapter& adapter, const CString& hexText, int keyBytes, BYTE mode, std::size_t shownBytes,
                      CString* result)
{
    result->Empty();
    CNdisChannel* channel = adapter.GetNdisChannel();
    if (channel == nullptr)
        return FALSE;
    std::array<BYTE, ndis::KEY_BLOCK_LENGTH> block{};
    adapter.HexToBytes(hexText, block.data(), keyBytes);
    block[ndis::KEY_MODE_AT] = mode;
    DWORD bytes = 0;
    auto length = static_cast<DWORD>(block.size());
    bool ok = channel->SetOid(ndis::OID_PRIV_KEY_BLOCK, block.data(), length, &bytes) &&
        channel->QueryOid(ndis::OID_PRIV_KEY_BLOCK, block.data(), length, &bytes);
    if (ok)
        AppendHex(result, std::span<const BYTE>(block.data(), shownBytes));
    Wipe(block);
    return ok ? TRUE : FALSE;
}

// Each byte widened to one UTF-16 unit.
CString BytesAsUnits(std::string_view bytes)
{
    std::u16string units;
    for (const char byte : bytes)
        units += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return CString(units);
}

} // namespace

// ---- CWlanAdapter: the shared non-virtual operations and the two option-flag requests ----------------

BOOL CWlanAdapter::SetSsid(const CString& ssid, BOOL persist)
{
    // The bytes the shown name came from, so that the same network is joined (see SsidText.h).
    std::string bytes = base::SsidBytes(ssid);
    std::size_t length = std::min(bytes.size(), ndis::SSID_MAX_LENGTH);
    std::array<BYTE, ndis::SSID_RECORD_LENGTH> request{};
    ndis::put_le32(request, ndis::SSID_LENGTH_AT, static_cast<std::uint32_t>(length));
    std::memcpy(request.data() + ndis::SSID_BYTES_AT, bytes.data(), length);
    if (!SetBuffer(ndis::OID_PRIV_SSID, request)) {
        AfxMessageBox(u"Failed to set SSID");
        return FALSE;
    }
    // What is kept is what the card was sent, one byte a unit: every reader of the stored text takes the
    // low byte of each unit, so the next start of the driver joins the same network.
    if (persist == TRUE)
        WriteParameter(ndis::parameter::SSID, BytesAsUnits(std::string_view(bytes).substr(0, length)), TRUE);
    return TRUE;
}

BOOL CWlanAdapter::HexToBytes(const CString& hexText, BYTE* out, int count)
{
    std::u16string_view text = hexText.view().substr(0, kHexTextMax);
    for (int i = 0; i < count; ++i) {
        out[i] = ParseHexPair(text.substr(0, 2));
        text.remove_prefix(std::min<std::size_t>(2, text.size()));
    }
    return TRUE;
}

BOOL CWlanAdapter::SetOptionFlags(BOOL first, BOOL second)
{
    std::array<BYTE, ndis::WORD_PAIR_LENGTH> request{};
    ndis::put_le32(request, 0, first != 0 ? 1U : 0U);
    ndis::put_le32(request, 4, second != 0 ? 1U : 0U);
    return SetBuffer(ndis::OID_PRIV_OPTION_FLAGS, request);
}

BOOL CWlanAdapter::GetOptionFlags(BOOL* first, BOOL* second)
{
    std::array<BYTE, ndis::WORD_PAIR_LENGTH> reply{};
    if (!QueryExact(ndis::OID_PRIV_OPTION_FLAGS, reply))
        return FALSE;
    *first = ndis::get_le32(reply, 0) != 0 ? TRUE : FALSE;
    *second = ndis::get_le32(reply, 4) != 0 ? TRUE : FALSE;
    return TRUE;
}

// ---- CCardAdapter ---------------------------------------------------------------------------------------

int CCardAdapter::GetNetworkType(int* type)
{
    // The result tells the caller what it learnt: 2 access point; 8 station; 4 the mode could not be
    // read; plus 1 when the role could not be read.
    DWORD role = 0;
    BOOL roleRead = QueryWord(ndis::OID_PRIV_DEVICE_ROLE, &role);
    if (roleRead && role == kRoleAccessPoint) {
        *type = kAccessPoint;
        return 2;
    }
    int roleFailed = roleRead ? 0 : 1;
    DWORD mode = 0;
    if (!QueryWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE, &mode))
        return 4 + roleFailed;
    if (mode == kModeAdHoc)
        *type = kAdHoc;
    else if (mode == kModeInfrastructure)
        *type = kInfrastructure;
    return 8 + roleFailed;
}

BOOL CCardAdapter::SetNetworkType(int type)
{
    if (type < kInfrastructure || type > kAccessPoint)
        return FALSE;
    DWORD role = type == kAccessPoint ? kRoleAccessPoint : kRoleStation;
    DWORD mode = type == kAdHoc ? kModeAdHoc : kModeInfrastructure;
    if (!SetWord(ndis::OID_PRIV_DEVICE_ROLE, role) || !SetWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE, mode))
        return FALSE;

    // Kind 1 drivers number the BSS types 1 to 3; the others know only "2" for ad hoc and "1" otherwise.
    int kind = 0;
    GetAdapterKind(&kind);
    int bssType = kind == 1 ? type + 1
                            : ndis::IntOf(type == kAdHoc ? ndis::BssType::AdHoc : ndis::BssType::Infrastructure);
    WriteParameter(ndis::parameter::BSS_TYPE, FormatString(u"%d", bssType), TRUE);
    WriteParameter(ndis::parameter::DEVICE_TYPE, FormatString(u"%d", static_cast<int>(role)), TRUE);
    return TRUE;
}

BOOL CCardAdapter::Disassociate()
{
    return SendCommand(ndis::OID_PRIV_DISASSOCIATE);
}

BOOL CCardAdapter::StartScan()
{
    return SendCommand(ndis::OID_PRIV_BSSID_LIST_SCAN);
}

BOOL CCardAdapter::GetLastSurveyDuration(std::optional<DWORD>* ms)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_SURVEY_DURATION, &word, true))
        return FALSE;
    *ms = word == ndis::SURVEY_DURATION_NONE ? std::nullopt : std::optional<DWORD>(word);
    return TRUE;
}

BOOL CCardAdapter::GetBssidList(BYTE* list)
{
    std::span<BYTE> buffer(list, ndis::BSSID_LIST_LENGTH);
    std::fill(buffer.begin(), buffer.end(), BYTE{0});
    return QueryBuffer(ndis::OID_PRIV_BSSID_LIST, buffer);
}

BOOL CCardAdapter::GetAuthMode(int* mode)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_AUTH_MODE, &word, true))
        return FALSE;
    *mode = word <= ndis::WordOf(ndis::AuthMode::Either) ? static_cast<int>(word) : -1;
    return TRUE;
}

BOOL CCardAdapter::SetAuthMode(int mode)
{
    if (mode < 0 || mode > ndis::IntOf(ndis::AuthMode::Either))
        return FALSE;
    if (!SetWord(ndis::OID_PRIV_AUTH_MODE, static_cast<DWORD>(mode)))
        return FALSE;
    WriteParameter(ndis::parameter::AUTH_TYPE, FormatString(u"%d", mode), FALSE);
    return TRUE;
}

BOOL CCardAdapter::IsWepEnabled(int* enabled)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_WEP_STATUS, &word, true))
        return FALSE;
    // The driver has two ways of being off.
    using ndis::WepStatus;
    if (word == ndis::WordOf(WepStatus::Enabled))
        *enabled = 1;
    else if (word == ndis::WordOf(WepStatus::KeyWithoutWep) || word == ndis::WordOf(WepStatus::NoKey))
        *enabled = 0;
    else
        *enabled = -1;
    return TRUE;
}

BOOL CCardAdapter::EnableWep(BOOL enable)
{
    return SetWord(ndis::OID_PRIV_WEP_SWITCH,
                   ndis::WordOf(enable != 0 ? ndis::WepSwitch::Enable : ndis::WepSwitch::Disable));
}

BOOL CCardAdapter::WriteKeyBlock(const CString& hexText, int count, CString* result)
{
    int keyBytes = std::clamp(count, 0, static_cast<int>(ndis::KEY_DATA_LENGTH));
    return ExchangeKeyBlock(*this, hexText, keyBytes, kKeyModeWrite, ndis::KEY_DATA_LENGTH, result);
}

BOOL CCardAdapter::ReadKeyBlock(const CString& hexText, int count, CString* result)
{
    auto shownBytes = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(ndis::KEY_DATA_LENGTH)));
    return ExchangeKeyBlock(*this, hexText, static_cast<int>(ndis::KEY_DATA_LENGTH), kKeyModeRead, shownBytes, result);
}

BOOL CCardAdapter::WriteIndexedRecord(const BYTE* record)
{
    std::array<BYTE, ndis::INDEXED_RECORD_LENGTH> request{};
    std::copy_n(record, request.size(), request.begin());
    return SetBuffer(ndis::OID_PRIV_INDEXED_RECORD, request);
}

BOOL CCardAdapter::ReadIndexedRecord(int index, BYTE* record)
{
    std::span<BYTE> buffer(record, ndis::INDEXED_RECORD_LENGTH);
    std::fill(buffer.begin(), buffer.end(), BYTE{0});
    ndis::put_le32(buffer, 0, static_cast<std::uint32_t>(index));
    buffer[ndis::INDEXED_READ_MARKER_AT] = ndis::INDEXED_READ_MARKER;
    if (!SetBuffer(ndis::OID_PRIV_INDEXED_RECORD, buffer))
        return FALSE;
    return QueryBuffer(ndis::OID_PRIV_INDEXED_RECORD, buffer);
}
