// The cells of the Site Survey list, read from the driver's BSSID list: a 32-bit item count followed by
// up to 32 records of 104 bytes (little-endian). The bytes come from the driver, so every field is read
// within its record and any value gives some text.
#pragma once

#include "platform/ndis/Channels.h"
#include "platform/ndis/Oids.h"
#include "platform/win/CString.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace readings {

// The columns of the list, in order.
enum SurveyColumn { COL_SSID, COL_BSSID, COL_MODE, COL_WEP, COL_CH, COL_SIGNAL, COL_RATES, SURVEY_COLUMNS };

using SurveyRow = std::array<CString, SURVEY_COLUMNS>;
using ScanListBytes = std::span<const BYTE, ndis::BSSID_LIST_LENGTH>;
using BssidRecordBytes = std::span<const BYTE, ndis::BSSID_RECORD_LENGTH>;

// Centre frequencies in kHz of channels 1 to 14; channel n at entry n - 1.
constexpr int SURVEY_CHANNELS = ndis::CHANNELS_24GHZ;
using SurveyChannelTable = std::array<DWORD, SURVEY_CHANNELS>;
SurveyChannelTable MakeSurveyChannelTable();

// The item count at the head of the list; more than 32 is the driver's fault, not a list to show.
DWORD ScanListCount(ScanListBytes list);
// Record k (0 to 31) of the list.
BssidRecordBytes ScanListRecord(ScanListBytes list, std::size_t k);

// The seven cells of one record.
SurveyRow FormatSurveyRecord(BssidRecordBytes record, const SurveyChannelTable& channels);

// The cells one by one.
CString SurveySsidText(BssidRecordBytes record);
CString SurveyBssidText(BssidRecordBytes record);
CString SurveyModeText(DWORD infrastructureMode);
CString SurveyWepText(DWORD privacy);
// Empty when the frequency is no channel of the table.
CString SurveyChannelText(DWORD frequencyKhz, const SurveyChannelTable& channels);
CString SurveySignalText(std::int32_t rssiDbm);
CString SurveyRatesText(std::span<const BYTE, 8> rates);

// The numbers behind the cells, for callers that show them as numbers.
std::int32_t SurveyRssi(BssidRecordBytes record);
DWORD SurveyFrequency(BssidRecordBytes record);
// The channel of the table at frequencyKhz, or 0 when none.
int SurveyChannel(DWORD frequencyKhz, const SurveyChannelTable& channels);

} // namespace readings
