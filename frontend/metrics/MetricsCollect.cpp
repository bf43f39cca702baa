// The card's figures as metric families, from the same reads as status, stats and scan --cached.
#include "frontend/metrics/MetricsCollect.h"

#include "readings/LinkReading.h"
#include "readings/SurveyReading.h"
#include "readings/TrafficReading.h"

#include <cmath>

namespace metrics {

namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;
using readings::LinkReading;
using readings::SurveyEntry;

// The exposition format counts in base units: rates go out in bytes per second, durations in seconds.
constexpr double kBytesPerSecondPerMegabit = 1e6 / 8;
// 11 Mbit/s is 110000 of these units, and 110000 * 12.5 gives 1375000 bytes per second.
constexpr double kBytesPerSecondPerRateUnit = 100.0 / 8; // the driver's rates count 100 bit/s
constexpr std::int64_t kHertzPerKilohertz = 1000;

// A whole number kept as a double could be written with an exponent (1000000.0 as 1e+06); as an
// integer it keeps plain digits. The bound lies just below 2^53, up to which a double holds each
// whole number exactly, and keeps the cast in range. NaN fails the comparison and infinity the
// bound, so both stay doubles.
std::variant<std::int64_t, double> WholeIfExact(double value)
{
    const double whole = std::trunc(value);
    if (whole == value && std::fabs(whole) < 9e15)
        return static_cast<std::int64_t>(whole);
    return value;
}

// The samples start empty; Add or the caller puts them in.
MetricFamily Gauge(const char* name, const char* help)
{
    return {name, help, "gauge", {}};
}

// A family with one sample, or none where the card did not give the figure: a family without samples
// still says what it would hold.
template <typename Number>
void Add(std::vector<MetricFamily>& families, MetricFamily family, const Labels& labels,
         const std::optional<Number>& value, double scale = 1)
{
    // Counters pass through double as well, which is exact up to 2^53. The family is pushed
    // whether or not there was a value.
    if (value)
        family.samples.push_back({labels, WholeIfExact(static_cast<double>(*value) * scale)});
    families.push_back(std::move(family));
}

void AddCounter(std::vector<MetricFamily>& families, const char* name, const char* help, const Labels& labels,
                std::optional<std::int64_t> value)
{
    Add(families, {name, help, "counter", {}}, labels, value);
}

// The generic and 802.11 counters are 32 bits wide and wrap, which a rate() over them reads as a reset.
using readings::Unsigned32;

// A type outside 0 to 2 gives an empty mode label, which Prometheus treats the same as a missing
// one.
const char* ModeName(int networkType)
{
    switch (networkType) {
    case 0:
        return "infrastructure";
    case 1:
        return "ad-hoc";
    case 2:
        return "access-point";
    default:
        return "";
    }
}

// The survey's record of the network the card is joined to, for what only the survey says of it.
const SurveyEntry* JoinedNetwork(const std::vector<SurveyEntry>& networks, const std::string& bssid)
{
    // An empty BSSID matches nothing, not even a survey entry whose own BSSID is empty. The
    // comparison is exact, so the caller must pass the survey's small letters.
    for (const SurveyEntry& network : networks)
        if (!bssid.empty() && network.bssid == bssid)
            return &network;
    return nullptr;
}

// The survey's words for the joined network; without it in the list, what the card's WEP switch says.
std::string LinkSecurity(CCardAdapter& adapter, const std::vector<SurveyEntry>& networks, const std::string& bssid)
{
    if (const SurveyEntry* joined = JoinedNetwork(networks, bssid))
        return joined->security;
    // Starting at -1 keeps "not told" apart from "off": a call that succeeds but leaves a negative
    // value gives an empty label, not "open".
    int wep = -1;
    if (adapter.IsWepEnabled(&wep) && wep >= 0)
        return wep == 1 ? "WEP" : "open";
    return "";
}

// Pushes the same families whether connected or not; only their samples come and go. The networks
// come from the survey read of the same collection and serve only to find the security label.
void AddLink(std::vector<MetricFamily>& families, CCardAdapter& adapter, const LinkReading& link,
             const std::vector<SurveyEntry>& networks, const Labels& labels)
{
    Add(families, Gauge("wlan_connected", "1 when the card is associated, else 0."), labels,
        std::optional<int>(link.Connected() ? 1 : 0));
    // Text cannot be a sample value, so these facts travel as labels on a constant 1. When not
    // connected the family has no sample, so no stale network is shown.
    MetricFamily info = Gauge("wlan_link_info", "The network the card is associated with, in labels; always 1.");
    if (link.Connected()) {
        // The Status page writes a BSSID in capitals and the survey in small letters; the series all take
        // the survey's, so that a link and its network's survey series join on the label.
        const std::string bssid = CString(link.bssid).MakeLower().ToUtf8();
        Labels described = labels;
        described.emplace_back("ssid", link.ssid.ToUtf8());
        described.emplace_back("bssid", bssid);
        // Channel 0 counts as unknown, like a channel not given; both leave the label empty. The
        // frequency treats 0 kHz the same way, and 2437000 kHz becomes "2437".
        described.emplace_back("channel", link.channel && *link.channel != 0 ? std::to_string(*link.channel) : "");
        described.emplace_back("frequency_mhz", link.frequencyKhz != 0 ? std::to_string(link.frequencyKhz / 1000) : "");
        described.emplace_back("mode", ModeName(link.stationType.networkType));
        described.emplace_back("security", LinkSecurity(adapter, networks, bssid));
        info.samples.push_back({described, std::int64_t{1}});
    }
    families.push_back(std::move(info));
    // Withholds a figure when there is no link, even if the reading still holds a value. The
    // signal and quality figures below do not pass through it: they appear whenever the reading
    // has them.
    const auto whileConnected = [&](std::optional<double> value) { return link.Connected() ? value : std::nullopt; };
    // 0 kHz means no frequency and gives no sample; 2437000 kHz is written as 2437000000 Hz.
    Add(families, Gauge("wlan_frequency_hertz", "Centre frequency of the link's channel."), labels,
        whileConnected(link.frequencyKhz != 0 ? std::optional<double>(link.frequencyKhz) : std::nullopt),
        kHertzPerKilohertz);
    Add(families, Gauge("wlan_signal_dbm", "Signal strength of the link in dBm."), labels, link.signalDbm);
    Add(families, Gauge("wlan_signal_percent", "Signal strength of the link in percent."), labels, link.signalPercent);
    Add(families, Gauge("wlan_link_quality_percent", "Link quality as the card reports it."), labels, link.quality);
    Add(families,
        Gauge("wlan_transmit_rate_bytes_per_second",
              "Rate of the last frame sent, in bytes per second (11 Mbit/s is 1375000)."),
        labels, whileConnected(link.RateMbps()), kBytesPerSecondPerMegabit);
}

// Without a link the adapter is not asked at all. A failed call also resets the figures, so
// nothing it may have filled in part way is published, and the three families go out without
// samples. This does not fail the collection.
void AddStation(std::vector<MetricFamily>& families, CCardAdapter& adapter, bool connected, const Labels& labels)
{
    CCardAdapter::StationFigures station;
    if (!connected || !adapter.GetStationFigures(&station))
        station = {};
    Add(families, Gauge("wlan_receive_rate_bytes_per_second", "Rate of the last frame received, in bytes per second."),
        labels, station.receiveRate, kBytesPerSecondPerRateUnit);
    Add(families, Gauge("wlan_connected_seconds", "Time since the card associated with its network."), labels,
        station.associatedSeconds);
    AddCounter(families, "wlan_beacon_loss_total", "Beacons of the access point missed since the association.", labels,
               station.beaconsLost ? std::optional<std::int64_t>(*station.beaconsLost) : std::nullopt);
}

// The frame and error counts go through Unsigned32 because they are 32-bit counters held in signed
// fields; the byte totals are cast to 64 bits directly.
void AddTraffic(std::vector<MetricFamily>& families, const readings::TrafficSample& t, const Labels& labels)
{
    AddCounter(families, "wlan_transmit_frames_total", "Frames sent without error.", labels, Unsigned32(t.sentOk));
    AddCounter(families, "wlan_receive_frames_total", "Frames received without error.", labels,
               Unsigned32(t.receivedOk));
    AddCounter(families, "wlan_transmit_bytes_total", "Bytes sent.", labels, static_cast<std::int64_t>(t.bytesSent));
    AddCounter(families, "wlan_receive_bytes_total", "Bytes received.", labels,
               static_cast<std::int64_t>(t.bytesReceived));
    AddCounter(families, "wlan_transmit_errors_total", "Frames not sent because of errors.", labels,
               Unsigned32(t.sendErrors));
    AddCounter(families, "wlan_receive_errors_total", "Frames received with errors.", labels,
               Unsigned32(t.receiveErrors));
}

// The 802.11 counters, as the Statistics page's engineering figures read them.
void AddRetries(std::vector<MetricFamily>& families, CCardAdapter& adapter, const Labels& labels)
{
    int framesSent = 0, multicastSent = 0, failed = 0, retries = 0, multipleRetries = 0, rtsSuccesses = 0,
        rtsFailures = 0, ackFailures = 0, duplicates = 0, framesReceived = 0, multicastReceived = 0, fcsErrors = 0;
    // All twelve arguments are int pointers, so a swapped pair would still compile and publish the
    // wrong counter; keep them in the order GetWlanCounters expects. Only retries and failed are
    // used here.
    const bool read = adapter.GetWlanCounters(&framesSent, &multicastSent, &failed, &retries, &multipleRetries,
                                              &rtsSuccesses, &rtsFailures, &ackFailures, &duplicates, &framesReceived,
                                              &multicastReceived, &fcsErrors) != FALSE;
    // After a failed read each counter is left without a sample, since the zeros set above would
    // look like real counts.
    const auto counter = [&](int n) { return read ? std::optional<std::int64_t>(Unsigned32(n)) : std::nullopt; };
    AddCounter(families, "wlan_transmit_retries_total", "Frames sent again after a first attempt failed.", labels,
               counter(retries));
    AddCounter(families, "wlan_transmit_failed_total", "Frames given up after every retry failed.", labels,
               counter(failed));
}

void AddSurvey(std::vector<MetricFamily>& families, CCardAdapter& adapter, const std::vector<SurveyEntry>& networks,
               const Labels& labels)
{
    // An empty survey list is a real answer and is written as 0, not left out.
    Add(families, Gauge("wlan_survey_networks", "Networks found by the last site survey."), labels,
        std::optional<std::size_t>(networks.size()));
    // The call's result is not looked at: the duration stays empty unless the adapter fills it in,
    // and then the family has no sample.
    std::optional<DWORD> surveyMs;
    adapter.GetLastSurveyDuration(&surveyMs);
    // Divided rather than multiplied by 1e-3: 24801 ms is written 24.801, not 24.801000000000002.
    Add(families, Gauge("wlan_survey_duration_seconds", "How long the last site survey took."), labels,
        surveyMs ? std::optional<double>(*surveyMs / 1000.0) : std::nullopt);
    // The survey list holds at most 32 networks, so these series stay as few.
    MetricFamily signal = Gauge("wlan_survey_signal_dbm", "Signal of each network of the last site survey in dBm.");
    for (const SurveyEntry& network : networks) {
        // Starts from a fresh copy of the common labels for each network. The BSSID keeps access
        // points that share an SSID in separate series.
        Labels networkLabels = labels;
        networkLabels.emplace_back("bssid", network.bssid);
        networkLabels.emplace_back("ssid", network.ssid);
        networkLabels.emplace_back("channel", network.channel ? std::to_string(*network.channel) : "");
        signal.samples.push_back({networkLabels, std::int64_t{network.signalDbm}});
    }
    families.push_back(std::move(signal));
}

} // namespace

// The link, traffic and survey reads all come before any family is built, so a failure in one of
// them returns nothing rather than a partial set. The station figures, 802.11 counters and survey
// duration are read later, and lacking them only leaves their families without samples.
std::optional<std::vector<MetricFamily>> CollectMetrics(readings::CardSession& session, std::string& error)
{
    const std::optional<LinkReading> link = readings::ReadLink(session, error);
    if (!link)
        return std::nullopt;
    CCardAdapter& adapter = session.Adapter();
    readings::TrafficSample traffic;
    if (!readings::ReadTraffic(adapter, traffic)) {
        // ReadTraffic reports only success or failure, so its reason is worded here; the other two
        // reads are given error to fill in.
        error = "cannot read the traffic statistics";
        return std::nullopt;
    }
    const std::optional<std::vector<SurveyEntry>> networks = readings::ReadSurvey(adapter, error);
    if (!networks)
        return std::nullopt;
    // Every sample carries this label, which keeps the series of several adapters apart.
    const Labels labels{{"adapter", session.AdapterName()}};
    std::vector<MetricFamily> families;
    AddLink(families, adapter, *link, *networks, labels);
    AddStation(families, adapter, link->Connected(), labels);
    AddTraffic(families, traffic, labels);
    AddRetries(families, adapter, labels);
    AddSurvey(families, adapter, *networks, labels);
    return families;
}

// The optional holds a 0, so a sample is written; an empty optional would give only the header
// lines. The name and help text repeat those in AddLink, so the family reads the same with and
// without a card. With no adapter to name, the sample has no labels.
std::vector<MetricFamily> NoCardMetrics()
{
    std::vector<MetricFamily> families;
    Add(families, Gauge("wlan_connected", "1 when the card is associated, else 0."), {}, std::optional<int>(0));
    return families;
}

} // namespace metrics
