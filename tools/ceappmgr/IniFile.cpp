/*
 * Parses INI text in one pass and looks names up in the result. ParseIni checks the total size and
 * runs a Reader, which cuts the bytes into lines and turns each into a section, an entry of the
 * latest section, or nothing. The line helpers throw a Fault without a position, and ParseIni adds
 * the line the Reader had reached. Both Find methods search in file order, so the first match
 * wins.
 */
#include "tools/ceappmgr/IniFile.h"

#include <algorithm>
#include <cctype>

namespace ceappmgr {

namespace {

struct Fault {
    std::string message;
};

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view value)
{
    // A lone quote is shorter than two characters and stays as it is. One pair is removed at most,
    // so ""a"" becomes "a" with its inner quotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

IniSection SectionLine(std::string_view line, int number)
{
    // Line calls this only for text that begins with '[', so close is at least 1 and the length
    // close - 1 cannot wrap. The first ']' ends the name.
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        throw Fault{"a section name without its ']'"};
    if (!Trim(line.substr(close + 1)).empty())
        throw Fault{"unexpected text after the section name"};
    const std::string_view name = Trim(line.substr(1, close - 1));
    if (name.empty())
        throw Fault{"an empty section name"};
    return IniSection{std::string(name), {}, number};
}

IniEntry EntryLine(std::string_view line, int number)
{
    // The first '=' splits the line, so "a=b=c" gives the key a and the value b=c.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        throw Fault{"expected [Section] or key=value"};
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty())
        throw Fault{"a value without a key"};
    return IniEntry{std::string(key), std::string(Unquote(Trim(line.substr(equals + 1)))), number};
}

// Serves a single Read, which moves the finished file out and leaves the counters where they
// stopped.
class Reader {
public:
    IniFile Read(std::string_view bytes)
    {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3); // a byte order mark written by some editors
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string_view::npos)
                end = bytes.size();
            // Counted before the line is handled, so that a fault thrown from Line is reported
            // with the line that caused it.
            ++m_line;
            Line(bytes.substr(start, end - start));
            start = end + 1;
        }
        return std::move(m_file);
    }

    int LineNumber() const { return m_line; }

private:
    void Line(std::string_view raw)
    {
        // Measured before trimming, so blanks and the carriage return count, and comment lines are
        // held to the limit as well.
        if (raw.size() > kMaxIniLine)
            throw Fault{"line longer than 1024 bytes"};
        if (raw.find('\0') != std::string_view::npos)
            throw Fault{"a null byte"};
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            return;
        if (line.front() == '[') {
            if (m_file.sections.size() == kMaxIniSections)
                throw Fault{"too many sections"};
            m_file.sections.push_back(SectionLine(line, m_line));
            return;
        }
        if (m_file.sections.empty())
            throw Fault{"a key=value line before the first [Section]"};
        // Counts keys over the whole file, not per section: 1024 pass and the next is refused.
        if (++m_keys > kMaxIniKeys)
            throw Fault{"too many keys"};
        m_file.sections.back().entries.push_back(EntryLine(line, m_line));
    }

    IniFile m_file;
    int m_line = 0;
    std::size_t m_keys = 0;
};

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Giving both ends makes texts of different length unequal. The cast is needed because tolower
    // is undefined for negative char values other than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The pointer leads into entries, so it is good only as long as this section lives and its entries
// are not changed.
const IniEntry* IniSection::Find(std::string_view key) const
{
    for (const IniEntry& entry : entries) {
        if (EqualsNoCase(entry.key, key))
            return &entry;
    }
    return nullptr;
}

// If a section name occurs twice, the keys of the later section are not merged and cannot be
// reached through this method.
const IniSection* IniFile::Find(std::string_view section) const
{
    for (const IniSection& candidate : sections) {
        if (EqualsNoCase(candidate.name, section))
            return &candidate;
    }
    return nullptr;
}

base::Result<IniFile> ParseIni(std::string_view bytes)
{
    if (bytes.size() > kMaxIniBytes)
        return base::Error::AtLine(0, "the file is larger than 64 KB");
    // Declared outside the try block so that its line number can still be read in the handler.
    Reader reader;
    try {
        return reader.Read(bytes);
    } catch (const Fault& fault) {
        return base::Error::AtLine(reader.LineNumber(), fault.message);
    }
}

} // namespace ceappmgr
