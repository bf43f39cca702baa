#include "readings/SurveyReading.h"

#include "adapter/SignalPercent.h"
#include "platform/ndis/RecordOffsets.h"
#include "readings/ScanListText.h"

#include <array>
#include <utility>

namespace readings {

namespace {

// The security's words, in nmcli's order and spelling, so that a user reads them as nmcli shows them.
constexpr std::pair<std::uint8_t, const char*> kSecurityWords[] = {
    {ndis::BSS_SECURITY_WEP, "WEP"},   {ndis::BSS_SECURITY_WPA1, "WPA1"}, {ndis::BSS_SECURITY_WPA2, "WPA2"},
    {ndis::BSS_SECURITY_WPA3, "WPA3"}, {ndis::BSS_SECURITY_OWE, "OWE"},   {ndis::BSS_SECURITY_8021X, "802.1X"},
};

// The words of the record's security byte, one space apart ("WPA2 WPA3"); "open" where it names none. A
// card that does not tell (the simulated card's byte is 0) has only its privacy bit: WEP or open.
std::string SecurityText(std::uint8_t security, bool privacy)
{
    if ((security & ndis::BSS_SECURITY_TOLD) == 0)
        return privacy ? "WEP" : "open";
    std::string text;
    for (const auto& [bit, word] : kSecurityWords) {
        if ((security & bit) == 0)
            continue;
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text.empty() ? "open" : text;
}

SurveyEntry Entry(readings::BssidRecordBytes bytes, const readings::SurveyChannelTable& channels)
{
    const readings::SurveyRow row = readings::FormatSurveyRecord(bytes, channels);
    const std::int32_t rssi = readings::SurveyRssi(bytes);
    const int channel = readings::SurveyChannel(readings::SurveyFrequency(bytes), channels);
    SurveyEntry entry;
    entry.ssid = row[readings::COL_SSID].ToUtf8();
    entry.bssid = row[readings::COL_BSSID].ToUtf8();
    entry.mode = row[readings::COL_MODE].ToUtf8();
    entry.privacy = row[readings::COL_WEP] == CString(u"On");
    entry.security = SecurityText(bytes[ndis::BSS_SECURITY_AT], entry.privacy);
    if (channel != 0)
        entry.channel = channel;
    entry.signalPercent = adapter::SignalPercentFromDbm(rssi);
    entry.signalDbm = rssi;
    entry.rates = row[readings::COL_RATES].ToUtf8();
    return entry;
}

} // namespace

std::optional<std::vector<SurveyEntry>> ReadSurvey(CCardAdapter& adapter, std::string& error)
{
    std::array<BYTE, ndis::BSSID_LIST_LENGTH> list{};
    if (!adapter.GetBssidList(list.data())) {
        error = "cannot read the survey list";
        return std::nullopt;
    }
    const readings::ScanListBytes bytes(list);
    const DWORD count = readings::ScanListCount(bytes);
    if (count > ndis::BSSID_LIST_MAX_RECORDS) {
        error = "listBssid.NumberOfItems > MAX_NUM_SCAN_LIST";
        return std::nullopt;
    }
    const readings::SurveyChannelTable channels = readings::MakeSurveyChannelTable();
    std::vector<SurveyEntry> networks;
    for (DWORD k = 0; k < count; ++k)
        networks.push_back(Entry(readings::ScanListRecord(bytes, k), channels));
    return networks;
}

} // namespace readings
