// Radio and configuration: the radio switch, the channel's configuration record, power saving,
// preamble, thresholds, environment, antenna and the driver's setting words.
#include "driver/card/CardOids.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

namespace driver {

namespace {

// The 802.11 limits of the two thresholds.
constexpr std::uint32_t kMinFragThreshold = 256;
constexpr std::uint32_t kMaxFragThreshold = 2346;
constexpr std::uint32_t kMaxRtsThreshold = 2347;

std::uint32_t SetRadio(CardModel& card, In in, std::uint32_t)
{
    const std::uint32_t on = ndis::get_le32(in, 0);
    if (on > ndis::WordOf(ndis::RadioSwitch::On))
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.SetRadio(on == ndis::WordOf(ndis::RadioSwitch::On));
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryConfiguration(CardModel& card, In, Out out)
{
    ndis::put_le32(out, 0, static_cast<std::uint32_t>(ndis::CONFIGURATION_LENGTH));
    ndis::put_le32(out, ndis::CONFIG_BEACON_AT, card.beaconPeriod);
    ndis::put_le32(out, ndis::CONFIG_ATIM_AT, card.atimWindow);
    ndis::put_le32(out, ndis::CONFIG_FREQUENCY_AT, card.FrequencyKhz());
    ndis::put_le32(out, ndis::CONFIG_HOPPING_AT, ndis::CONFIG_HOPPING_LENGTH);
    return ndis::NDIS_STATUS_SUCCESS;
}

// Sets the channel (by its frequency), beacon period and ATIM window of the ad hoc cell the card starts.
std::uint32_t SetConfiguration(CardModel& card, In in, std::uint32_t)
{
    const int channel = CardModel::ChannelOfFrequency(ndis::get_le32(in, ndis::CONFIG_FREQUENCY_AT));
    if (channel == 0)
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.beaconPeriod = ndis::get_le32(in, ndis::CONFIG_BEACON_AT);
    card.atimWindow = ndis::get_le32(in, ndis::CONFIG_ATIM_AT);
    card.settings().channel = channel;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QueryAntenna(CardModel& card, In, Out out)
{
    return Word(out, static_cast<std::uint32_t>(card.settings().antenna));
}

std::uint32_t SetAntenna(CardModel& card, In in, std::uint32_t)
{
    const auto antenna = ndis::get_le32s(in, 0);
    if (antenna < -1 || antenna > 1)
        return ndis::NDIS_STATUS_INVALID_DATA;
    card.settings().antenna = antenna;
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t QuerySettingWord(CardModel& card, In, Out out)
{
    return Word(out, card.settingWord);
}

std::uint32_t SetSettingWord(CardModel& card, In in, std::uint32_t)
{
    card.settingWord = ndis::get_le32(in, 0);
    return ndis::NDIS_STATUS_SUCCESS;
}

std::uint32_t SetOptionWord(CardModel& card, In in, std::uint32_t)
{
    card.optionWord = ndis::get_le32(in, 0);
    return ndis::NDIS_STATUS_SUCCESS;
}

} // namespace

void AddRadioOids(std::vector<OidHandler>& table)
{
    table.insert(table.end(),
                 {
                     {ndis::OID_PRIV_RADIO_SWITCH, nullptr, SetRadio},
                     {ndis::OID_PRIV_CONFIGURATION, QueryConfiguration, SetConfiguration},
                     {ndis::OID_PRIV_POWER_MODE, QuerySettingsWord<&CardSettings::powerWord>,
                      SetSettingsWord<&CardSettings::powerWord, 0, ndis::WordOf(ndis::PowerMode::MaximumSaving)>},
                     {ndis::OID_PRIV_PREAMBLE_TYPE, QuerySettingsWord<&CardSettings::preamble>,
                      SetSettingsWord<&CardSettings::preamble>},
                     {ndis::OID_PRIV_FRAG_THRESHOLD, QuerySettingsWord<&CardSettings::fragThreshold>,
                      SetSettingsWord<&CardSettings::fragThreshold, kMinFragThreshold, kMaxFragThreshold>},
                     {ndis::OID_PRIV_RTS_THRESHOLD, QuerySettingsWord<&CardSettings::rtsThreshold>,
                      SetSettingsWord<&CardSettings::rtsThreshold, 0, kMaxRtsThreshold>},
                     {ndis::OID_PRIV_ENVIRONMENT, QuerySettingsWord<&CardSettings::environment>,
                      SetSettingsWord<&CardSettings::environment>},
                     {ndis::OID_PRIV_RX_ANTENNA, QueryAntenna, SetAntenna},
                     {ndis::OID_PRIV_SETTING_WORD_QUERY, QuerySettingWord, nullptr},
                     {ndis::OID_PRIV_SETTING_WORD, nullptr, SetSettingWord},
                     {ndis::OID_PRIV_OPTION_WORD, nullptr, SetOptionWord},
                 });
}

} // namespace driver
