// The table, CSV and terse formats.
#include "programs/wlanctl/Writers.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace wlanctl {

namespace {

// Columns of a live table cannot be measured in advance: they get at least this width.
constexpr std::size_t kStreamColumnWidth = 10;

// The columns a UTF-8 text takes on a terminal: one per character, not per byte ("Café" takes four).
std::size_t Columns(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void Pad(std::ostream& out, const std::string& text, std::size_t width, bool right)
{
    const std::size_t columns = Columns(text);
    const std::string fill(width > columns ? width - columns : 0, ' ');
    out << (right ? fill + text : text + fill);
}

void WriteTableLine(std::ostream& out, const Record& record, const std::vector<std::size_t>& widths, bool header)
{
    for (std::size_t i = 0; i < record.size(); ++i) {
        const std::string text = header ? record[i].title : ValueText(record[i].value);
        const bool last = i + 1 == record.size();
        if (i > 0)
            out << "  ";
        if (last && !IsNumber(record[i].value))
            out << text;
        else
            Pad(out, text, widths[i], !header && IsNumber(record[i].value));
    }
    out << '\n';
}

const Record* Header(const Report& report)
{
    if (!report.records.empty())
        return &report.records.front();
    return report.columns.empty() ? nullptr : &report.columns;
}

void WriteTableList(const Report& report, std::ostream& out)
{
    if (Header(report) == nullptr)
        return;
    const Record& first = *Header(report);
    std::vector<std::size_t> widths;
    for (const Field& field : first)
        widths.push_back(field.title.size());
    for (const Record& record : report.records)
        for (std::size_t i = 0; i < record.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], Columns(ValueText(record[i].value)));
    WriteTableLine(out, first, widths, true);
    for (const Record& record : report.records)
        WriteTableLine(out, record, widths, false);
}

void WriteTableRecord(const Record& record, std::ostream& out)
{
    std::size_t width = 0;
    for (const Field& field : record)
        width = std::max(width, field.title.size() + 1);
    for (const Field& field : record) {
        Pad(out, field.title + ":", width, false);
        out << "  " << ValueText(field.value) << '\n';
    }
}

void WriteCsvLine(std::ostream& out, const Record& record, bool header)
{
    for (std::size_t i = 0; i < record.size(); ++i)
        out << (i > 0 ? "," : "") << CsvField(header ? record[i].name : ValueText(record[i].value));
    out << "\r\n";
}

void WriteTerseLine(std::ostream& out, const Record& record)
{
    for (std::size_t i = 0; i < record.size(); ++i)
        out << (i > 0 ? ":" : "") << TerseEscape(ValueText(record[i].value));
    out << '\n';
}

} // namespace

void WriteJson(const Report& report, std::ostream& out);
void WriteJsonRecord(const Record& record, std::ostream& out);

void WriteReport(Format format, const Report& report, std::ostream& out)
{
    switch (format) {
    case Format::Json:
        WriteJson(report, out);
        return;
    case Format::Table:
        if (report.list)
            WriteTableList(report, out);
        else if (!report.records.empty())
            WriteTableRecord(report.records.front(), out);
        return;
    case Format::Csv:
        if (Header(report) != nullptr)
            WriteCsvLine(out, *Header(report), true);
        for (const Record& record : report.records)
            WriteCsvLine(out, record, false);
        return;
    case Format::Terse:
        if (report.list) {
            for (const Record& record : report.records)
                WriteTerseLine(out, record);
        } else if (!report.records.empty()) {
            for (const Field& field : report.records.front())
                out << field.name << ':' << TerseEscape(ValueText(field.value)) << '\n';
        }
        return;
    }
}

void RowStream::Write(const Record& record)
{
    std::vector<std::size_t> widths;
    for (const Field& field : record)
        widths.push_back(std::max(field.title.size(), kStreamColumnWidth));
    switch (m_format) {
    case Format::Json:
        WriteJsonRecord(record, m_out);
        break;
    case Format::Table:
        if (!m_started)
            WriteTableLine(m_out, record, widths, true);
        WriteTableLine(m_out, record, widths, false);
        break;
    case Format::Csv:
        if (!m_started)
            WriteCsvLine(m_out, record, true);
        WriteCsvLine(m_out, record, false);
        break;
    case Format::Terse:
        WriteTerseLine(m_out, record);
        break;
    }
    m_started = true;
    m_out.flush();
}

std::string TerseEscape(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == ':')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace wlanctl
