// The JSON format: one document, fields by their stable names, numbers as numbers, null where the card
// gave no value.
#include "programs/wlanctl/Writers.h"

#include <nlohmann/json.hpp>

namespace wlanctl {

namespace {

nlohmann::ordered_json JsonValue(const Value& value)
{
    struct ToJson {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool b) const { return b; }
        nlohmann::ordered_json operator()(std::int64_t n) const { return n; }
        nlohmann::ordered_json operator()(double d) const { return d; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
    };
    return std::visit(ToJson{}, value);
}

nlohmann::ordered_json JsonObject(const Record& record)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Field& field : record)
        object[field.name] = JsonValue(field.value);
    return object;
}

// Texts from the card are code page 1252 converted to UTF-8 already; anything else is replaced rather
// than thrown over.
std::string Dump(const nlohmann::ordered_json& document)
{
    return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

void WriteJsonRecord(const Record& record, std::ostream& out)
{
    out << Dump(JsonObject(record)) << '\n';
}

void WriteJson(const Report& report, std::ostream& out)
{
    if (!report.list) {
        WriteJsonRecord(report.records.empty() ? Record{} : report.records.front(), out);
        return;
    }
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const Record& record : report.records)
        items.push_back(JsonObject(record));
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document[report.listName] = std::move(items);
    out << Dump(document) << '\n';
}

} // namespace wlanctl
