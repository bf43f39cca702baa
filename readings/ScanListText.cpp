/*
 * Turns the raw bytes of a BSSID list into the text cells of the survey table. ScanListRecord cuts
 * out one fixed-size record, FormatSurveyRecord hands its fields to one function per column, and
 * the numeric readers can also be called alone. No state is kept between calls: the caller passes
 * in the channel table and must hold the count from ScanListCount against the record limit before
 * asking for records.
 */
#include "readings/ScanListText.h"

#include "adapter/SignalPercent.h"

#include "platform/base/SsidText.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/RecordOffsets.h"

#include <algorithm>

namespace readings {

namespace {

// The SSID and the configuration are structures inside the record, so each offset adds the field's
// place in its structure to the structure's place in the record.
constexpr std::size_t SSID_AT = ndis::BSS_SSID_AT + ndis::SSID_BYTES_AT;
constexpr std::size_t FREQUENCY_AT = ndis::BSS_CONFIGURATION_AT + ndis::CONFIG_FREQUENCY_AT;

constexpr DWORD MODE_ADHOC = ndis::WordOf(ndis::InfrastructureMode::AdHoc);
constexpr DWORD MODE_INFRASTRUCTURE = ndis::WordOf(ndis::InfrastructureMode::Infrastructure);

// Rates are counted in 500 kbit/s; the top bit marks a basic rate of the network.
constexpr BYTE BASIC_RATE = 0x80;
constexpr BYTE RATE_VALUE = 0x7F;

// The four 802.11b rates keep their names; any other is named by its megabits ("6M", "54M", "4.5M").
CString RateName(BYTE value)
{
    switch (value) {
    case 2:
        return u"1M";
    case 4:
        return u"2M";
    case 11:
        return u"5.5M";
    case 22:
        return u"11M";
    default:
        // An odd count of half megabits ends in .5: 12 gives "6M", 9 gives "4.5M".
        return value % 2 == 0 ? FormatString(u"%uM", value / 2U) : FormatString(u"%u.5M", value / 2U);
    }
}

} // namespace

SurveyChannelTable MakeSurveyChannelTable()
{
    SurveyChannelTable table{};
    // The order must be kept, because SurveyChannel derives the channel number from the position
    // in the table.
    std::copy_n(ndis::CHANNEL_FREQUENCIES_KHZ.begin(), table.size(), table.begin());
    return table;
}

DWORD ScanListCount(ScanListBytes list)
{
    return ndis::get_le32(list, 0);
}

BssidRecordBytes ScanListRecord(ScanListBytes list, std::size_t k)
{
    // The run-time offset is not checked here, so k must stay below the list's record limit.
    return list.subspan(ndis::BssidRecordAt(k)).first<ndis::BSSID_RECORD_LENGTH>();
}

SurveyRow FormatSurveyRecord(BssidRecordBytes record, const SurveyChannelTable& channels)
{
    SurveyRow row;
    row[COL_SSID] = SurveySsidText(record);
    row[COL_BSSID] = SurveyBssidText(record);
    row[COL_MODE] = SurveyModeText(ndis::get_le32(record, ndis::BSS_INFRASTRUCTURE_AT));
    row[COL_WEP] = SurveyWepText(ndis::get_le32(record, ndis::BSS_PRIVACY_AT));
    row[COL_CH] = SurveyChannelText(SurveyFrequency(record), channels);
    row[COL_SIGNAL] = SurveySignalText(SurveyRssi(record));
    row[COL_RATES] = SurveyRatesText(record.subspan<ndis::BSS_RATES_AT, ndis::RATE_LIST_LENGTH>());
    return row;
}

// The SSID field need not hold a terminating zero: a 32-byte name fills it.
CString SurveySsidText(BssidRecordBytes record)
{
    const auto field = record.subspan<SSID_AT, ndis::SSID_MAX_LENGTH>();
    std::size_t length = 0;
    while (length < field.size() && field[length] != 0)
        ++length;
    // The name ends at its first zero byte, so a field that starts with zero gives an empty span.
    return base::SsidText(field.first(length));
}

CString SurveyBssidText(BssidRecordBytes record)
{
    const auto mac = record.subspan<ndis::BSS_MAC_AT, ndis::MAC_ADDRESS_LENGTH>();
    return FormatString(u"%02x-%02x-%02x-%02x-%02x-%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

CString SurveyModeText(DWORD infrastructureMode)
{
    if (infrastructureMode == MODE_INFRASTRUCTURE)
        return u"AP";
    if (infrastructureMode == MODE_ADHOC)
        return u"Ad hoc";
    return u"Auto";
}

CString SurveyWepText(DWORD privacy)
{
    // Only the value 1 reads as On; every other word, not just 0, reads as Off.
    return privacy == 1 ? CString(u"On") : CString(u"Off");
}

CString SurveyChannelText(DWORD frequencyKhz, const SurveyChannelTable& channels)
{
    const int channel = SurveyChannel(frequencyKhz, channels);
    return channel == 0 ? CString() : FormatString(u"%d", channel);
}

CString SurveySignalText(std::int32_t rssiDbm)
{
    return FormatString(u"%d %%", adapter::SignalPercentFromDbm(rssiDbm));
}

std::int32_t SurveyRssi(BssidRecordBytes record)
{
    return ndis::get_le32s(record, ndis::BSS_RSSI_AT);
}

DWORD SurveyFrequency(BssidRecordBytes record)
{
    return ndis::get_le32(record, FREQUENCY_AT);
}

int SurveyChannel(DWORD frequencyKhz, const SurveyChannelTable& channels)
{
    // The match is exact, with no rounding to the nearest channel: 2437000 gives 6, 2437001 gives
    // 0.
    for (int channel = 1; channel <= SURVEY_CHANNELS; ++channel)
        if (channels[static_cast<std::size_t>(channel - 1)] == frequencyKhz)
            return channel;
    return 0;
}

CString SurveyRatesText(std::span<const BYTE, 8> rates)
{
    CString text;
    // A zero byte ends the list early. The bytes 0x82, 0x84, 0x0B, 0x16, 0 give "1M*, 2M*, 5.5M,
    // 11M"; without the mask 0x82 would be named "65M".
    for (std::size_t i = 0; i < rates.size() && rates[i] != 0; ++i) {
        text += RateName(static_cast<BYTE>(rates[i] & RATE_VALUE));
        if (rates[i] & BASIC_RATE)
            text += u"*";
        // Looking one rate ahead keeps a comma from trailing the last one.
        if (i + 1 < rates.size() && rates[i + 1] != 0)
            text += u", ";
    }
    return text;
}

} // namespace readings
