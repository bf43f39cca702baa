// The output formats, each a small writer over records: a readable table, one JSON document, CSV, and
// terse colon-separated lines escaped as nmcli -t escapes them.
#pragma once

#include "programs/wlanctl/Record.h"

#include <ostream>
#include <string>
#include <string_view>

namespace wlanctl {

enum class Format { Table, Json, Csv, Terse };

void WriteReport(Format format, const Report& report, std::ostream& out);

// A live list written a record at a time (stats --watch): the header, where the format has one, comes
// with the first record; JSON writes one document per record.
class RowStream {
public:
    RowStream(Format format, std::ostream& out) : m_format(format), m_out(out) {}
    void Write(const Record& record);

private:
    Format m_format;
    std::ostream& m_out;
    bool m_started = false;
};

// A terse field: backslash and colon escaped with a backslash, so that the colon still separates.
std::string TerseEscape(std::string_view text);
// A CSV field: quoted, with doubled quotes, when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

} // namespace wlanctl
