// The Prometheus text exposition format: per family a HELP and a TYPE line, then one line per sample
// with its labels.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace metrics {

struct MetricSample {
    std::vector<std::pair<std::string, std::string>> labels;
    std::variant<std::int64_t, double> value;
};

struct MetricFamily {
    std::string name;
    std::string help;
    std::string type; // "gauge" or "counter"
    std::vector<MetricSample> samples;
};

void WriteMetrics(const std::vector<MetricFamily>& families, std::ostream& out);

// A label value with backslash, double quote and line feed escaped.
std::string EscapeLabelValue(std::string_view text);
// A HELP text with backslash and line feed escaped.
std::string EscapeHelp(std::string_view text);

} // namespace metrics
