/*
 * Writes metric families as Prometheus text. WriteMetrics sends help texts and label values
 * through the escaping functions and numbers through SampleValue; names and types go out as they
 * are.
 */
#include "frontend/metrics/MetricsWriter.h"

#include <charconv>
#include <cmath>

namespace metrics {

namespace {

std::string SampleValue(const std::variant<std::int64_t, double>& value)
{
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return std::to_string(*n);
    const double d = std::get<double>(value);
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "+Inf" : "-Inf";
    // The shortest text that reads back as the same double needs far fewer than 64 characters, so
    // result.ec is not checked.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

// A single pass over the input, so a backslash added here is never escaped again.
std::string Escape(std::string_view text, bool quotes)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '"' && quotes)
            escaped += "\\\"";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

std::string EscapeLabelValue(std::string_view text)
{
    return Escape(text, true);
}

std::string EscapeHelp(std::string_view text)
{
    return Escape(text, false);
}

void WriteMetrics(const std::vector<MetricFamily>& families, std::ostream& out)
{
    for (const MetricFamily& family : families) {
        out << "# HELP " << family.name << ' ' << EscapeHelp(family.help) << '\n';
        out << "# TYPE " << family.name << ' ' << family.type << '\n';
        // A sample comes out as name{adapter="wlan0",ssid="a\"b"} 1, or as "name 0" without
        // labels. A family without samples ends after its two header lines.
        for (const MetricSample& sample : family.samples) {
            out << family.name;
            if (!sample.labels.empty()) {
                out << '{';
                for (std::size_t i = 0; i < sample.labels.size(); ++i)
                    out << (i > 0 ? "," : "") << sample.labels[i].first << "=\""
                        << EscapeLabelValue(sample.labels[i].second) << '"';
                out << '}';
            }
            out << ' ' << SampleValue(sample.value) << '\n';
        }
    }
}

} // namespace metrics
