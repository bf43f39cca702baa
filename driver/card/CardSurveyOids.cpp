// Site survey and association: network mode and role, the survey and its list, authentication, WEP, the
// key block, the indexed records and the option flags.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <algorithm>

namespace driver {

namespace {

std::uint32_t SetInfrastructureMode(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t mode = ndis::get_le32(in, 0);
    if (mode > ndis::WordOf(ndis::InfrastructureMode::Infrastructure))
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.SetInfrastructureMode(mode);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t Disassociate(CardModel& card, In, std::uint32_t)
{
    card.Disassociate();
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QuerySurveyDuration(CardModel& card, In, Out out)
{
    ndis::put_le32(out, 0, ndis::SurveyDurationWord(card.LastSurveyMs()));
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t StartSurvey(CardModel& card, In, std::uint32_t)
{
    card.StartSurvey();
    return ndis::NDIS_STATUS_SUCCESS;
}

void PutRecord(Out record, const ScenarioNetwork& network, int rssi)
{
    ndis::put_le32(record, 0, static_cast<std::uint32_t>(ndis::BSSID_RECORD_LENGTH));
    std::copy(network.bssid.begin(), network.bssid.end(), record.begin() + ndis::BSS_MAC_AT);
    Out ssid = record.subspan(ndis::BSS_SSID_AT, ndis::SSID_RECORD_LENGTH);
    ndis::put_le32(ssid, ndis::SSID_LENGTH_AT, static_cast<std::uint32_t>(network.ssid.size()));
    std::copy(network.ssid.begin(), network.ssid.end(), ssid.begin() + ndis::SSID_BYTES_AT);
    ndis::put_le32(record, ndis::BSS_PRIVACY_AT, network.privacy ? 1 : 0);
    ndis::put_le32(record, ndis::BSS_RSSI_AT, static_cast<std::uint32_t>(rssi));
    ndis::put_le32(record, ndis::BSS_NETWORK_TYPE_AT, ndis::WordOf(ndis::NetworkType::DirectSequence));
    Out configuration = record.subspan(ndis::BSS_CONFIGURATION_AT, ndis::CONFIGURATION_LENGTH);
    ndis::put_le32(configuration, 0, static_cast<std::uint32_t>(ndis::CONFIGURATION_LENGTH));
    ndis::put_le32(configuration, ndis::CONFIG_BEACON_AT, CardModel::kBeaconPeriod);
    ndis::put_le32(configuration, ndis::CONFIG_ATIM_AT, 0);
    ndis::put_le32(configuration, ndis::CONFIG_FREQUENCY_AT, CardModel::NetworkFrequencyKhz(network));
    ndis::put_le32(configuration, ndis::CONFIG_HOPPING_AT, ndis::CONFIG_HOPPING_LENGTH);
    ndis::put_le32(record, ndis::BSS_INFRASTRUCTURE_AT, network.mode == NetworkMode::Infrastructure ? 1 : 0);
    std::copy(network.rates.begin(), network.rates.end(), record.begin() + ndis::BSS_RATES_AT);
}

// The count gives every network the survey found; the list holds the first 32 of them.
std::uint32_t QueryBssidList(CardModel& card, In, Out out)
{
    const std::vector<SurveyEntry>& found = card.SurveyResult();
    ndis::put_le32(out, 0, static_cast<std::uint32_t>(found.size()));
    const std::size_t shown = std::min(found.size(), ndis::BSSID_LIST_MAX_RECORDS);
    for (std::size_t i = 0; i < shown; ++i) {
        Out record = out.subspan(ndis::BssidRecordAt(i), ndis::BSSID_RECORD_LENGTH);
        PutRecord(record, card.environment().Network(found[i].network), found[i].rssi);
    }
    return ndis::NDIS_STATUS_SUCCESS;
}

// 0 enabled, 1 disabled, 2 disabled with no key to enable.
std::uint32_t QueryWepStatus(CardModel& card, In, Out out)
{
    using ndis::WepStatus;
    return Word(out,
                ndis::WordOf(card.wepEnabled ? WepStatus::Enabled
                                             : (card.keyWritten ? WepStatus::KeyWithoutWep : WepStatus::NoKey)));
}

std::uint32_t SetWepSwitch(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t word = ndis::get_le32(in, 0);
    if (word > ndis::WordOf(ndis::WepSwitch::Disable))
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.wepEnabled = word == ndis::WordOf(ndis::WepSwitch::Enable);
    return ndis::NDIS_STATUS_SUCCESS;
}

// Mode 0 writes the key; mode 1 asks for it back. The reply carries the key in both cases.
std::uint32_t SetKeyBlock(CardModel& card, In in, std::uint32_t)
{
    const std::uint8_t mode = in[ndis::KEY_MODE_AT];
    if (mode > static_cast<std::uint8_t>(ndis::KeyMode::ReadBack))
        return ndis::NDIS_STATUS_INVALID_DATA;
    if (mode == static_cast<std::uint8_t>(ndis::KeyMode::Write)) {
        std::copy_n(in.begin(), ndis::KEY_DATA_LENGTH, card.key.begin());
        card.keyWritten = true;
    }
    card.selections().keyMode = mode;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryKeyBlock(CardModel& card, In, Out out)
{
    std::copy(card.key.begin(), card.key.end(), out.begin());
    out[ndis::KEY_MODE_AT] = card.selections().keyMode;
    return ndis::NDIS_STATUS_SUCCESS;
}

bool IsRecordRead(In in)
{
    for (std::size_t i = 4; i < in.size(); ++i) {
        const std::uint8_t expected = i == ndis::INDEXED_READ_MARKER_AT ? ndis::INDEXED_READ_MARKER : 0;
        if (in[i] != expected)
            return false;
    }
    return true;
}

// A record carrying only an index and the read marker selects that record for the query that follows;
// any other record is stored under the index in its first word.
std::uint32_t SetIndexedRecord(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t index = ndis::get_le32(in, 0);
    if (index >= CardModel::kIndexedRecordCount)
        return ndis::NDIS_STATUS_INVALID_DATA;
    if (IsRecordRead(in))
        card.selections().record = index;
    else
        std::copy(in.begin(), in.end(), card.records[index].begin());
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryIndexedRecord(CardModel& card, In, Out out)
{
    const std::uint32_t index = card.selections().record;
    std::copy(card.records[index].begin(), card.records[index].end(), out.begin());
    ndis::put_le32(out, 0, index);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryOptionFlags(CardModel& card, In, Out out)
{
    ndis::put_le32(out, 0, card.optionFlags[0]);
    ndis::put_le32(out, 4, card.optionFlags[1]);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetOptionFlags(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t first = ndis::get_le32(in, 0);
    const std::uint32_t second = ndis::get_le32(in, 4);
    if (first > 1 || second > 1)
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.optionFlags = {first, second};
    return ndis::NDIS_STATUS_SUCCESS;
}

} // namespace

void AddSurveyOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_PRIV_INFRASTRUCTURE_MODE, QuerySettingsWord<&CardSettings::infrastructureMode>,
                      SetInfrastructureMode},
                     {ndis::OID_PRIV_DEVICE_ROLE, QuerySettingsWord<&CardSettings::role>,
                      SetSettingsWord<&CardSettings::role, ndis::WordOf(ndis::DeviceRole::Station),
                                      ndis::WordOf(ndis::DeviceRole::AccessPoint)>},
                     {ndis::OID_PRIV_DISASSOCIATE, nullptr, Disassociate},
                     {ndis::OID_PRIV_BSSID_LIST_SCAN, nullptr, StartSurvey},
                     {ndis::OID_PRIV_BSSID_LIST, QueryBssidList, nullptr},
                     {ndis::OID_PRIV_SURVEY_DURATION, QuerySurveyDuration, nullptr},
                     {ndis::OID_PRIV_AUTH_MODE, QuerySettingsWord<&CardSettings::authMode>,
                      SetSettingsWord<&CardSettings::authMode, 0, ndis::WordOf(ndis::AuthMode::Either)>},
                     {ndis::OID_PRIV_WEP_STATUS, QueryWepStatus, nullptr},
                     {ndis::OID_PRIV_WEP_SWITCH, nullptr, SetWepSwitch},
                     {ndis::OID_PRIV_KEY_BLOCK, QueryKeyBlock, SetKeyBlock},
                     {ndis::OID_PRIV_INDEXED_RECORD, QueryIndexedRecord, SetIndexedRecord},
                     {ndis::OID_PRIV_OPTION_FLAGS, QueryOptionFlags, SetOptionFlags},
                 });
}

} // namespace driver
