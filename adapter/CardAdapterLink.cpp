// Link status: association, addresses, SSID, speed, signal and the transmit rates.
#include "adapter/CCardAdapter.h"
#include "adapter/SignalPercent.h"

#include "platform/base/SsidText.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

constexpr int ADAPTER_KIND_CARD = 2;

// The rate bit set names the four 802.11b rates (ndis::RATES_11B) as bits 0 to 3.
constexpr int ALL_RATES = 15;
constexpr int UNKNOWN_RATE_MASK = static_cast<int>(0x80000000U);

// The bit of a rate code in the rate bit set, or -1 for a code outside the four.
int RateBit(BYTE code)
{
    for (int bit = 0; bit < 4; ++bit)
        if (ndis::RATES_11B[bit] == code)
            return bit;
    return -1;
}

// The highest rate present as a rate index (1 = 1 Mbps ... 4 = 11 Mbps), 0 when none is.
int HighestRateIndex(int bits)
{
    for (int bit = 3; bit >= 0; --bit)
        if (bits & (1 << bit))
            return bit + 1;
    return 0;
}

CString AddressText(const BYTE* a)
{
    return FormatString(u"%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
}

} // namespace

BOOL CCardAdapter::GetAdapterKind(int* kind)
{
    *kind = ADAPTER_KIND_CARD;
    return TRUE;
}

BOOL CCardAdapter::GetLinkState(CString* text, int* state)
{
    DWORD code = 0;
    if (!QueryWord(ndis::OID_PRIV_LINK_STATE, &code))
        return FALSE;
    *state = static_cast<int>(code);
    *text = *state == static_cast<int>(ndis::LinkState::Scanning) ? u"Disconnected. Scanning..." : u"Disconnected.";
    return TRUE;
}

BOOL CCardAdapter::GetConnectStatus(int* status)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, &word))
        return FALSE;
    *status = static_cast<int>(word);
    return TRUE;
}

BOOL CCardAdapter::GetBssidText(CString* text)
{
    BYTE bssid[ndis::MAC_ADDRESS_LENGTH] = {};
    if (!QueryBuffer(ndis::OID_PRIV_BSSID, bssid))
        return FALSE;
    *text = AddressText(bssid);
    return TRUE;
}

BOOL CCardAdapter::GetBssid(BYTE* bssid)
{
    BYTE reply[ndis::MAC_ADDRESS_LENGTH] = {};
    std::memcpy(reply, bssid, sizeof reply);
    if (!QueryBuffer(ndis::OID_PRIV_BSSID, reply))
        return FALSE;
    std::memcpy(bssid, reply, sizeof reply);
    return TRUE;
}

BOOL CCardAdapter::GetSsid(CString* ssid)
{
    BYTE record[ndis::SSID_RECORD_LENGTH] = {};
    if (!QueryBuffer(ndis::OID_PRIV_SSID, record))
        return FALSE;
    ssid->Empty();
    // The length word comes from the driver: never copy more than the 32 SSID bytes that follow it.
    std::size_t length = ndis::get_le32(record, ndis::SSID_LENGTH_AT);
    if (length > ndis::SSID_MAX_LENGTH)
        length = ndis::SSID_MAX_LENGTH;
    std::size_t text = 0;
    while (text < length && record[ndis::SSID_BYTES_AT + text] != 0)
        ++text;
    *ssid = base::SsidText(std::span<const BYTE>(record + ndis::SSID_BYTES_AT, text));
    return TRUE;
}

BOOL CCardAdapter::GetDesiredRate(int* rate)
{
    BYTE list[ndis::RATE_LIST_LENGTH] = {};
    if (!QueryBuffer(ndis::OID_PRIV_DESIRED_RATES, list))
        return FALSE;
    int bits = 0;
    for (std::size_t i = 0; i < sizeof list && list[i] != 0; ++i) {
        const int bit = RateBit(list[i]);
        if (bit >= 0)
            bits |= 1 << bit;
    }
    if (bits == ALL_RATES)
        *rate = 0;
    else if (bits != 0)
        *rate = HighestRateIndex(bits);
    return TRUE;
}

BOOL CCardAdapter::GetLinkSpeedText(CString* text)
{
    DWORD speed = 0;
    if (!QueryWord(ndis::OID_GEN_LINK_SPEED, &speed))
        return FALSE;
    // The driver reports the speed in units of 100 bit/s; 5.5 Mbps divides down to 5. The four 802.11b
    // rates keep their names; any other rate is named by its megabits, to a tenth (6.5 Mbps, 54 Mbps).
    switch (speed / 10000U) {
    case 0:
        break;
    case 1:
        *text = u"1 Mbps";
        break;
    case 2:
        *text = u"2 Mbps";
        break;
    case 5:
        *text = u"5.5 Mbps";
        break;
    case 11:
        *text = u"11 Mbps";
        break;
    default: {
        const DWORD tenths = speed / 1000U;
        *text = tenths % 10 == 0 ? FormatString(u"%u Mbps", tenths / 10)
                                 : FormatString(u"%u.%u Mbps", tenths / 10, tenths % 10);
        break;
    }
    }
    return TRUE;
}

BOOL CCardAdapter::GetSupportedRates(int* mask)
{
    *mask = 0;
    BYTE list[ndis::RATE_LIST_LENGTH] = {};
    if (!QueryBuffer(ndis::OID_PRIV_SUPPORTED_RATES, list))
        return FALSE;
    for (std::size_t i = 0; i < sizeof list && list[i] != 0; ++i) {
        const int bit = RateBit(list[i]);
        if (bit < 0) {
            *mask = UNKNOWN_RATE_MASK;
            return FALSE;
        }
        *mask |= 1 << bit;
    }
    return TRUE;
}

BOOL CCardAdapter::SetDesiredRate(int rate)
{
    if (rate < 0 || rate > 4)
        return FALSE;
    BYTE list[ndis::RATE_LIST_LENGTH] = {};
    if (rate == 0)
        std::memcpy(list, ndis::RATES_11B, sizeof ndis::RATES_11B);
    else
        list[0] = ndis::RATES_11B[rate - 1];
    if (!SetBuffer(ndis::OID_PRIV_DESIRED_RATES, list))
        return FALSE;
    const int bits = rate == 0 ? ALL_RATES : 1 << (rate - 1);
    WriteParameter(ndis::parameter::RATE, FormatString(u"%d", bits), FALSE);
    return TRUE;
}

BOOL CCardAdapter::GetSignalStrength(int* percent)
{
    int dbm = 0;
    if (!GetRssiDbm(&dbm))
        return FALSE;
    *percent = adapter::SignalPercentFromDbm(dbm);
    return TRUE;
}

BOOL CCardAdapter::GetRssiDbm(int* dbm)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_RSSI, &word))
        return FALSE;
    *dbm = static_cast<std::int32_t>(word);
    return TRUE;
}

BOOL CCardAdapter::GetStationFigures(StationFigures* figures)
{
    std::array<BYTE, ndis::STATION_FIGURES_LENGTH> reply{};
    if (!QueryBuffer(ndis::OID_PRIV_STATION_FIGURES, reply))
        return FALSE;
    const std::uint32_t known = ndis::get_le32(reply, ndis::STATION_KNOWN_AT);
    const auto figure = [&](std::uint32_t bit, std::size_t at) {
        return (known & bit) != 0 ? std::optional<DWORD>(ndis::get_le32(reply, at)) : std::nullopt;
    };
    figures->receiveRate = figure(ndis::STATION_KNOWS_RECEIVE_RATE, ndis::STATION_RECEIVE_RATE_AT);
    figures->beaconsLost = figure(ndis::STATION_KNOWS_BEACONS_LOST, ndis::STATION_BEACONS_LOST_AT);
    figures->associatedSeconds = figure(ndis::STATION_KNOWS_SECONDS, ndis::STATION_SECONDS_AT);
    return TRUE;
}

BOOL CCardAdapter::GetLinkQuality(int* quality)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_LINK_QUALITY, &word))
        return FALSE;
    *quality = static_cast<int>(word & 0xFF);
    return TRUE;
}

// ---- Non-virtual link operations of every adapter ---------------------------------------------------

BOOL CWlanAdapter::GetMacAddressText(CString* text)
{
    BYTE address[ndis::MAC_ADDRESS_LENGTH] = {};
    if (!QueryBuffer(ndis::OID_802_3_CURRENT_ADDRESS, address))
        return FALSE;
    *text = AddressText(address);
    return TRUE;
}

BOOL CWlanAdapter::GetApModeInfo(BYTE* record)
{
    BYTE reply[ndis::AP_INFO_LENGTH] = {};
    std::memcpy(reply, record, sizeof reply);
    if (!QueryBuffer(ndis::OID_PRIV_AP_INFO, reply))
        return FALSE;
    std::memcpy(record, reply, sizeof reply);
    return TRUE;
}
