#include "tests/support/CardRecords.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <algorithm>

namespace test {

namespace {

constexpr std::uint32_t kBeaconPeriod = 100;
constexpr std::uint32_t kNetworkTypeDs = 1;

void PutSsid(std::span<std::uint8_t> record, std::uint32_t length, std::string_view bytes)
{
    ndis::put_le32(record, ndis::SSID_LENGTH_AT, length);
    const std::size_t shown = std::min(bytes.size(), ndis::SSID_MAX_LENGTH);
    std::copy_n(bytes.begin(), shown, record.begin() + ndis::SSID_BYTES_AT);
}

void PutConfiguration(std::span<std::uint8_t> record, std::uint32_t frequencyKhz)
{
    ndis::put_le32(record, 0, static_cast<std::uint32_t>(ndis::CONFIGURATION_LENGTH));
    ndis::put_le32(record, ndis::CONFIG_BEACON_AT, kBeaconPeriod);
    ndis::put_le32(record, ndis::CONFIG_FREQUENCY_AT, frequencyKhz);
}

void PutSurveyRecord(std::span<std::uint8_t> record, const SurveyNetwork& n)
{
    ndis::put_le32(record, 0, static_cast<std::uint32_t>(ndis::BSSID_RECORD_LENGTH));
    std::copy(n.bssid.begin(), n.bssid.end(), record.begin() + ndis::BSS_MAC_AT);
    PutSsid(record.subspan(ndis::BSS_SSID_AT, ndis::SSID_RECORD_LENGTH), static_cast<std::uint32_t>(n.ssid.size()),
            n.ssid);
    ndis::put_le32(record, ndis::BSS_PRIVACY_AT, n.privacy);
    ndis::put_le32(record, ndis::BSS_RSSI_AT, static_cast<std::uint32_t>(n.rssi));
    ndis::put_le32(record, ndis::BSS_NETWORK_TYPE_AT, kNetworkTypeDs);
    PutConfiguration(record.subspan(ndis::BSS_CONFIGURATION_AT, ndis::CONFIGURATION_LENGTH), n.frequency);
    ndis::put_le32(record, ndis::BSS_INFRASTRUCTURE_AT, n.mode);
    std::copy(n.rates.begin(), n.rates.end(), record.begin() + ndis::BSS_RATES_AT);
}

} // namespace

Bytes SsidRecord(std::uint32_t length, std::string_view bytes)
{
    Bytes record(ndis::SSID_RECORD_LENGTH, 0);
    PutSsid(record, length, bytes);
    return record;
}

Bytes SsidRecord(std::string_view ssid)
{
    return SsidRecord(static_cast<std::uint32_t>(std::min(ssid.size(), ndis::SSID_MAX_LENGTH)), ssid);
}

Bytes ConfigurationRecord(std::uint32_t frequencyKhz)
{
    Bytes record(ndis::CONFIGURATION_LENGTH, 0);
    PutConfiguration(record, frequencyKhz);
    return record;
}

Bytes ApInfoRecord(std::uint32_t mode)
{
    Bytes record(ndis::AP_INFO_LENGTH, 0);
    ndis::put_le32(record, ndis::AP_INFO_MODE_AT, mode);
    return record;
}

Bytes SurveyList(const std::vector<SurveyNetwork>& networks, std::uint32_t count)
{
    Bytes list(ndis::BSSID_LIST_LENGTH, 0);
    ndis::put_le32(list, 0, count);
    const std::span<std::uint8_t> bytes(list);
    for (std::size_t k = 0; k < networks.size() && k < ndis::BSSID_LIST_MAX_RECORDS; ++k)
        PutSurveyRecord(bytes.subspan(ndis::BssidRecordAt(k), ndis::BSSID_RECORD_LENGTH), networks[k]);
    return list;
}

Bytes SurveyList(const std::vector<SurveyNetwork>& networks)
{
    return SurveyList(networks, static_cast<std::uint32_t>(networks.size()));
}

void AnswerConnectedCard(ScriptedMiniport& card)
{
    card.Answer(ndis::OID_802_3_CURRENT_ADDRESS, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    card.AnswerWord(ndis::OID_PRIV_DEVICE_ROLE, 1);
    card.AnswerWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE, 1);
    card.Answer(ndis::OID_PRIV_AP_INFO, ApInfoRecord(1));
    card.Answer(ndis::OID_PRIV_CONFIGURATION, ConfigurationRecord(2437000));
    card.Answer(ndis::OID_PRIV_SSID, SsidRecord("HomeNet"));
    card.Answer(ndis::OID_PRIV_BSSID, {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E});
    card.AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 0);
    card.AnswerWord(ndis::OID_GEN_LINK_SPEED, 110000);
    card.AnswerWord(ndis::OID_PRIV_RSSI, static_cast<std::uint32_t>(-60));
    card.AnswerWord(ndis::OID_PRIV_LINK_QUALITY, 80);
    card.AnswerWord(ndis::OID_PRIV_LINK_STATE, 0);
}

} // namespace test
