// scan: a site survey as the Site Survey page runs it, and the networks it found.
#include "programs/wlanctl/Command.h"

#include "adapter/SignalPercent.h"
#include "pages/ScanListText.h"
#include "pages/SurveyEnd.h"
#include "platform/ndis/RecordOffsets.h"
#include "programs/wlanctl/Writers.h"

#include <array>
#include <utility>

namespace wlanctl {

namespace {

// As long as the Site Survey page's progress dialog runs: the card's survey is over by then.
constexpr std::uint64_t kSurveyWaitMs = 3000;
constexpr std::uint64_t kSurveyPollMs = 100;
constexpr DWORD kMaxNetworks = 32;

std::string Utf8(const CString& text)
{
    return text.ToUtf8();
}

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

Record NetworkRecord(pages::BssidRecordBytes bytes, const pages::SurveyChannelTable& channels)
{
    const pages::SurveyRow row = pages::FormatSurveyRecord(bytes, channels);
    const std::int32_t rssi = pages::SurveyRssi(bytes);
    const int channel = pages::SurveyChannel(pages::SurveyFrequency(bytes), channels);
    const bool privacy = row[pages::COL_WEP] == CString(u"On");
    return Record{
        {"ssid", "SSID", Utf8(row[pages::COL_SSID])},
        {"bssid", "BSSID", Utf8(row[pages::COL_BSSID])},
        {"mode", "Mode", Utf8(row[pages::COL_MODE])},
        {"wep", "WEP", privacy},
        {"security", "Security", SecurityText(bytes[ndis::BSS_SECURITY_AT], privacy)},
        {"channel", "CH", channel == 0 ? Value{} : Value{static_cast<std::int64_t>(channel)}},
        {"signal_percent", "Signal (%)", static_cast<std::int64_t>(adapter::SignalPercentFromDbm(rssi))},
        {"signal_dbm", "Signal (dBm)", static_cast<std::int64_t>(rssi)},
        {"rates", "Support Rates", Utf8(row[pages::COL_RATES])},
    };
}

} // namespace

std::optional<std::vector<Record>> ReadSurvey(CCardAdapter& adapter, std::string& error)
{
    std::array<BYTE, ndis::BSSID_LIST_LENGTH> list{};
    if (!adapter.GetBssidList(list.data())) {
        error = "cannot read the survey list";
        return std::nullopt;
    }
    const pages::ScanListBytes bytes(list);
    const DWORD count = pages::ScanListCount(bytes);
    if (count > kMaxNetworks) {
        error = "listBssid.NumberOfItems > MAX_NUM_SCAN_LIST";
        return std::nullopt;
    }
    const pages::SurveyChannelTable channels = pages::MakeSurveyChannelTable();
    std::vector<Record> networks;
    for (DWORD k = 0; k < count; ++k)
        networks.push_back(NetworkRecord(pages::ScanListRecord(bytes, k), channels));
    return networks;
}

namespace {

// The card's own driver gets the progress dialog's fixed wait; a kernel's card says when its scan is over,
// and the list is read only then.
void WaitForSurvey(CCardAdapter& adapter, Pause& pause)
{
    if (!adapter.IsKernelCard()) {
        pause.Wait(kSurveyWaitMs);
        return;
    }
    for (std::uint64_t waited = 0; waited < pages::kSurveyBoundMs && pages::SurveyStillRunning(adapter);
         waited += kSurveyPollMs)
        pause.Wait(kSurveyPollMs);
}

} // namespace

static Outcome RunScan(CommandContext& context)
{
    CCardAdapter& adapter = context.session.Adapter();
    if (!context.invocation.cached) {
        if (!adapter.StartScan())
            return Failed("the card did not start a survey");
        WaitForSurvey(adapter, context.pause);
    }
    std::string error;
    std::optional<std::vector<Record>> networks = ReadSurvey(adapter, error);
    if (!networks)
        return Failed(error);
    Report report;
    report.list = true;
    report.listName = "networks";
    report.records = std::move(*networks);
    const std::array<BYTE, ndis::BSSID_RECORD_LENGTH> blank{};
    report.columns = NetworkRecord(blank, pages::MakeSurveyChannelTable());
    WriteReport(context.invocation.format, report, context.out);
    return {};
}

extern const Command kScanCommand{
    .name = "scan",
    .help = "Run a site survey, wait for it and list the networks",
    .options = {Flag("--cached", &Invocation::cached, "List the last survey's networks without scanning")},
    .formats = kRowFormats,
    .run = RunScan,
};

} // namespace wlanctl
