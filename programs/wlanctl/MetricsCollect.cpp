// The card's figures as metric families, from the same reads as status, stats and scan --cached.
#include "programs/wlanctl/MetricsCollect.h"

#include "programs/wlanctl/Commands.h"

#include <cmath>

namespace wlanctl {

namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;

// The exposition format counts in base units: the rate goes out in bit/s.
constexpr double kBitsPerMegabit = 1e6;

const Value* FieldValue(const Record& record, std::string_view name)
{
    for (const Field& field : record)
        if (field.name == name)
            return &field.value;
    return nullptr;
}

std::string FieldText(const Record& record, std::string_view name)
{
    const Value* value = FieldValue(record, name);
    return value != nullptr ? ValueText(*value) : std::string();
}

std::variant<std::int64_t, double> WholeIfExact(double value)
{
    const double whole = std::trunc(value);
    if (whole == value && std::fabs(whole) < 9e15)
        return static_cast<std::int64_t>(whole);
    return value;
}

// A sample for a number of the record; a value the card did not give has no sample.
void AddGauge(std::vector<MetricFamily>& families, MetricFamily family, const Labels& labels, const Value* value,
              double scale = 1)
{
    if (value != nullptr) {
        if (const auto* n = std::get_if<std::int64_t>(value))
            family.samples.push_back({labels, *n});
        else if (const auto* d = std::get_if<double>(value))
            family.samples.push_back({labels, WholeIfExact(*d * scale)});
        else if (const auto* b = std::get_if<bool>(value))
            family.samples.push_back({labels, std::int64_t{*b ? 1 : 0}});
    }
    families.push_back(std::move(family));
}

void AddLink(std::vector<MetricFamily>& families, const Record& status, const Labels& labels)
{
    AddGauge(families, {"wlan_connected", "1 when the card is associated, else 0.", "gauge", {}}, labels,
             FieldValue(status, "connected"));
    AddGauge(families, {"wlan_signal_dbm", "Signal strength of the link in dBm.", "gauge", {}}, labels,
             FieldValue(status, "signal_dbm"));
    AddGauge(families, {"wlan_signal_percent", "Signal strength of the link in percent.", "gauge", {}}, labels,
             FieldValue(status, "signal_percent"));
    AddGauge(families, {"wlan_link_quality_percent", "Link quality as the card reports it.", "gauge", {}}, labels,
             FieldValue(status, "quality"));
    AddGauge(families, {"wlan_link_speed_bits_per_second", "Transmit rate of the link.", "gauge", {}}, labels,
             FieldValue(status, "rate_mbps"), kBitsPerMegabit);
}

void AddCounter(std::vector<MetricFamily>& families, const char* name, const char* help, const Labels& labels,
                std::int64_t value)
{
    families.push_back({name, help, "counter", {{labels, value}}});
}

void AddTraffic(std::vector<MetricFamily>& families, const TrafficSample& t, const Labels& labels)
{
    const auto frames = [](int n) { return static_cast<std::int64_t>(static_cast<std::uint32_t>(n)); };
    AddCounter(families, "wlan_transmit_frames_total", "Frames sent without error.", labels, frames(t.sentOk));
    AddCounter(families, "wlan_receive_frames_total", "Frames received without error.", labels, frames(t.receivedOk));
    AddCounter(families, "wlan_transmit_bytes_total", "Bytes sent.", labels, static_cast<std::int64_t>(t.bytesSent));
    AddCounter(families, "wlan_receive_bytes_total", "Bytes received.", labels,
               static_cast<std::int64_t>(t.bytesReceived));
    AddCounter(families, "wlan_transmit_errors_total", "Frames not sent because of errors.", labels,
               frames(t.sendErrors));
    AddCounter(families, "wlan_receive_errors_total", "Frames received with errors.", labels, frames(t.receiveErrors));
}

void AddSurvey(std::vector<MetricFamily>& families, const std::vector<Record>& networks, const Labels& labels)
{
    families.push_back({"wlan_survey_networks",
                        "Networks found by the last site survey.",
                        "gauge",
                        {{labels, static_cast<std::int64_t>(networks.size())}}});
    MetricFamily signal{"wlan_survey_signal_dbm",
                        "Signal of each network of the last site survey in dBm.",
                        "gauge",
                        {}};
    for (const Record& network : networks) {
        Labels networkLabels = labels;
        networkLabels.emplace_back("bssid", FieldText(network, "bssid"));
        networkLabels.emplace_back("ssid", FieldText(network, "ssid"));
        const Value* dbm = FieldValue(network, "signal_dbm");
        if (dbm != nullptr && std::holds_alternative<std::int64_t>(*dbm))
            signal.samples.push_back({networkLabels, std::get<std::int64_t>(*dbm)});
    }
    families.push_back(std::move(signal));
}

} // namespace

std::optional<std::vector<MetricFamily>> CollectMetrics(CardSession& session, std::string& error)
{
    const std::optional<Record> status = ReadStatus(session, error);
    if (!status)
        return std::nullopt;
    TrafficSample traffic;
    if (!ReadTraffic(session.Adapter(), traffic)) {
        error = "cannot read the traffic statistics";
        return std::nullopt;
    }
    const std::optional<std::vector<Record>> networks = ReadSurvey(session.Adapter(), error);
    if (!networks)
        return std::nullopt;
    const Labels labels{{"adapter", session.AdapterName()}};
    std::vector<MetricFamily> families;
    AddLink(families, *status, labels);
    AddTraffic(families, traffic, labels);
    AddSurvey(families, *networks, labels);
    return families;
}

std::vector<MetricFamily> NoCardMetrics()
{
    std::vector<MetricFamily> families;
    AddGauge(families, {"wlan_connected", "1 when the card is associated, else 0.", "gauge", {}}, {}, nullptr);
    families.back().samples.push_back({{}, std::int64_t{0}});
    return families;
}

Outcome RunMetrics(CommandContext& context)
{
    std::string error;
    const std::optional<std::vector<MetricFamily>> families = CollectMetrics(context.session, error);
    if (!families)
        return Failed(error);
    WriteMetrics(*families, context.out);
    return {};
}

} // namespace wlanctl
