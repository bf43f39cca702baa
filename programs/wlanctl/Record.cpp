#include "programs/wlanctl/Record.h"

#include <cstdio>

namespace wlanctl {

Report SingleReport(Record record)
{
    Report report;
    report.records.push_back(std::move(record));
    return report;
}

std::string ValueText(const Value& value)
{
    struct Text {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "yes" : "no"; }
        std::string operator()(std::int64_t n) const { return std::to_string(n); }
        std::string operator()(double d) const
        {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", d);
            return buffer;
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Text{}, value);
}

bool IsNumber(const Value& value)
{
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
}

} // namespace wlanctl
