// Radio and configuration: the radio switch, the ad hoc channel, power saving, preamble, thresholds,
// environment condition, receive antenna and the driver's pass-through words.
#include "adapter/CCardAdapter.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/CardValues.h"
#include "platform/ndis/Channels.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"
#include "platform/win/Prompt.h"

#include <algorithm>
#include <array>
#include <span>

// ---- CWlanAdapter ----

BOOL CWlanAdapter::SetRadioState(int on)
{
    return SetWord(ndis::OID_PRIV_RADIO_SWITCH, static_cast<DWORD>(on));
}

BOOL CWlanAdapter::QueryFlag(DWORD oid, int* flag)
{
    DWORD word = 0;
    if (!QueryWord(oid, &word, true))
        return FALSE;
    *flag = word != 0 ? 1 : 0;
    return TRUE;
}

BOOL CWlanAdapter::GetRadioState(int* on)
{
    return QueryFlag(ndis::OID_PRIV_RADIO_SWITCH, on);
}

BOOL CWlanAdapter::GetScanState(int* running)
{
    return QueryFlag(ndis::OID_PRIV_BSSID_LIST_SCAN, running);
}

BOOL CWlanAdapter::GetChannel(NDIS_802_11_CONFIGURATION* config, int* channel)
{
    std::array<BYTE, ndis::CONFIGURATION_LENGTH> reply{};
    if (!QueryBuffer(ndis::OID_PRIV_CONFIGURATION, reply))
        return FALSE;
    config->BeaconPeriod = ndis::get_le32(reply, ndis::CONFIG_BEACON_AT);
    config->ATIMWindow = ndis::get_le32(reply, ndis::CONFIG_ATIM_AT);
    config->DSConfig = ndis::get_le32(reply, ndis::CONFIG_FREQUENCY_AT);
    int found = ndis::ChannelOfFrequencyKhz(config->DSConfig);
    if (found != 0)
        *channel = found;
    return TRUE;
}

// ---- CCardAdapter ----

BOOL CCardAdapter::SetAndStoreWord(DWORD oid, DWORD word, const CString& parameter, int stored)
{
    if (!SetWord(oid, word))
        return FALSE;
    WriteParameter(parameter, FormatString(u"%d", stored), FALSE);
    return TRUE;
}

BOOL CCardAdapter::SetIbssChannel(NDIS_802_11_CONFIGURATION config, int channel, int beaconPeriod)
{
    std::array<BYTE, ndis::CONFIGURATION_LENGTH> request{};
    ndis::put_le32(request, 0, static_cast<std::uint32_t>(ndis::CONFIGURATION_LENGTH));
    ndis::put_le32(request, ndis::CONFIG_BEACON_AT,
                   beaconPeriod != 0 ? static_cast<std::uint32_t>(beaconPeriod) : config.BeaconPeriod);
    ndis::put_le32(request, ndis::CONFIG_ATIM_AT, config.ATIMWindow);
    ndis::put_le32(request, ndis::CONFIG_FREQUENCY_AT, channel != 0 ? GetChannelFrequency(channel) : config.DSConfig);
    if (!SetBuffer(ndis::OID_PRIV_CONFIGURATION, request))
        return FALSE;
    // Without a channel number the one to remember is that of config's frequency, among the 2.4 GHz ones.
    int stored = channel;
    if (stored == 0)
        stored = ndis::ChannelOfFrequencyKhz(config.DSConfig, ndis::CHANNELS_24GHZ);
    WriteParameter(ndis::parameter::IBSS_CHANNEL, FormatString(u"%d", stored), FALSE);
    return TRUE;
}

BOOL CCardAdapter::SetPowerMode(int index)
{
    // The driver numbers the two saving modes the other way round from the Radio page's list.
    if (index < 0 || index >= static_cast<int>(std::size(ndis::POWER_MODE_OF_INDEX)))
        return FALSE;
    return SetAndStoreWord(ndis::OID_PRIV_POWER_MODE,
                           ndis::WordOf(ndis::POWER_MODE_OF_INDEX[static_cast<std::size_t>(index)]),
                           ndis::parameter::POWER_MODE, index);
}

BOOL CCardAdapter::GetPowerMode(int* index)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_POWER_MODE, &word, true))
        return FALSE;
    switch (word & 0xFFU) {
    case 0:
        *index = 0;
        break;
    case 2:
        *index = 1;
        break;
    case 1:
        *index = 2;
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CCardAdapter::SetPreambleType(int type)
{
    return SetAndStoreWord(ndis::OID_PRIV_PREAMBLE_TYPE, static_cast<DWORD>(type), ndis::parameter::PREAMBLE_TYPE,
                           type);
}

BOOL CCardAdapter::GetPreambleType(int* type)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_PREAMBLE_TYPE, &word, true))
        return FALSE;
    *type = static_cast<int>(word);
    return TRUE;
}

BOOL CCardAdapter::SetFragThreshold(int bytes)
{
    return SetAndStoreWord(ndis::OID_PRIV_FRAG_THRESHOLD, static_cast<DWORD>(bytes), ndis::parameter::FRAG_THRESHOLD,
                           bytes);
}

BOOL CCardAdapter::GetFragThreshold(int* bytes)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_FRAG_THRESHOLD, &word))
        return FALSE;
    *bytes = static_cast<int>(word);
    return TRUE;
}

BOOL CCardAdapter::SetRtsThreshold(int bytes)
{
    return SetAndStoreWord(ndis::OID_PRIV_RTS_THRESHOLD, static_cast<DWORD>(bytes), ndis::parameter::RTS_THRESHOLD,
                           bytes);
}

BOOL CCardAdapter::GetRtsThreshold(int* bytes)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_RTS_THRESHOLD, &word))
        return FALSE;
    *bytes = static_cast<int>(word);
    return TRUE;
}

BOOL CCardAdapter::SetEnvironmentCondition(int value)
{
    return SetAndStoreWord(ndis::OID_PRIV_ENVIRONMENT, static_cast<DWORD>(value),
                           ndis::parameter::ENVIRONMENT_CONDITION, value);
}

BOOL CCardAdapter::GetEnvironmentCondition(int* value)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_ENVIRONMENT, &word))
        return FALSE;
    *value = static_cast<int>(word & 1U);
    return TRUE;
}

BOOL CCardAdapter::SetRxAntenna(int choice)
{
    // Choice 2 is diversity, which the driver calls antenna -1.
    static constexpr std::array<int, 3> kDriverWord = {0, 1, -1};
    if (choice < 0 || choice > 2) {
        AfxMessageBox(u"Wrong input at SetRxAntenna()");
        return FALSE;
    }
    const int word = kDriverWord[static_cast<std::size_t>(choice)];
    return SetAndStoreWord(ndis::OID_PRIV_RX_ANTENNA, static_cast<DWORD>(word), ndis::parameter::RX_ANTENNA_NUMBER,
                           word);
}

BOOL CCardAdapter::GetRxAntenna(int* choice)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_RX_ANTENNA, &word))
        return FALSE;
    switch (static_cast<std::int32_t>(word)) {
    case 0:
        *choice = 0;
        break;
    case 1:
        *choice = 1;
        break;
    case -1:
        *choice = 2;
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CCardAdapter::QuerySettingWord(int* value)
{
    DWORD word = 0;
    if (!QueryWord(ndis::OID_PRIV_SETTING_WORD_QUERY, &word, true))
        return FALSE;
    *value = static_cast<int>(word);
    return TRUE;
}

BOOL CCardAdapter::SetSettingWord(int value)
{
    return SetWord(ndis::OID_PRIV_SETTING_WORD, static_cast<DWORD>(value));
}

BOOL CCardAdapter::SetOptionWord(int value)
{
    return SetWord(ndis::OID_PRIV_OPTION_WORD, static_cast<DWORD>(value));
}
