// scan: a site survey as the Site Survey page runs it, and the networks it found.
#include "programs/wlanctl/Command.h"

#include "programs/wlanctl/Writers.h"
#include "readings/SurveyEnd.h"
#include "readings/SurveyReading.h"

namespace wlanctl {

namespace {

// As long as the Site Survey page's progress dialog runs: the card's survey is over by then.
constexpr std::uint64_t kSurveyWaitMs = 3000;
constexpr std::uint64_t kSurveyPollMs = 100;
Value Number(int n)
{
    return static_cast<std::int64_t>(n);
}

Record NetworkRecord(const readings::SurveyEntry& entry)
{
    return Record{
        {"ssid", "SSID", entry.ssid},
        {"bssid", "BSSID", entry.bssid},
        {"mode", "Mode", entry.mode},
        {"wep", "WEP", entry.privacy},
        {"security", "Security", entry.security},
        {"channel", "CH", entry.channel ? Number(*entry.channel) : Value{}},
        {"signal_percent", "Signal (%)", Number(entry.signalPercent)},
        {"signal_dbm", "Signal (dBm)", Number(entry.signalDbm)},
        {"rates", "Support Rates", entry.rates},
    };
}

} // namespace

namespace {

// The card's own driver gets the progress dialog's fixed wait; a kernel's card says when its scan is over,
// and the list is read only then.
void WaitForSurvey(CCardAdapter& adapter, Pause& pause)
{
    if (!adapter.IsKernelCard()) {
        pause.Wait(kSurveyWaitMs);
        return;
    }
    for (std::uint64_t waited = 0; waited < readings::kSurveyBoundMs && readings::SurveyStillRunning(adapter);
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
    const std::optional<std::vector<readings::SurveyEntry>> networks = readings::ReadSurvey(adapter, error);
    if (!networks)
        return Failed(error);
    Report report;
    report.list = true;
    report.listName = "networks";
    for (const readings::SurveyEntry& network : *networks)
        report.records.push_back(NetworkRecord(network));
    report.columns = NetworkRecord({});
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
