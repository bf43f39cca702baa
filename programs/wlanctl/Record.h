// One record of values: what every command produces and every output format writes. A field has a
// stable machine name (JSON, CSV, terse, metrics) and a title for the readable table.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace wlanctl {

// Null is a value the card did not give (a signal while disconnected, a channel the table lacks).
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct Field {
    std::string name;
    std::string title;
    Value value;
};

using Record = std::vector<Field>;

struct Report {
    // A list is several records with the same fields under listName; otherwise the one record.
    bool list = false;
    std::string listName;
    std::vector<Record> records;
    // A record of the list's fields, so that an empty list still has its header.
    Record columns;
};

Report SingleReport(Record record);

// The value as the table, CSV and terse formats show it: null as empty text, booleans as yes and no,
// fractions with two decimals.
std::string ValueText(const Value& value);
bool IsNumber(const Value& value);

} // namespace wlanctl
