#include "platform/forms/FormDescription.h"

#include <cctype>
#include <charconv>

namespace forms {

namespace {

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct Failure {
    int line;
    std::string message;
};

// Reads the words of one line; every read checks that it stays within the line.
class LineReader {
public:
    LineReader(std::string_view text, int line) : m_text(text), m_line(line) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_pos == m_text.size();
    }
    bool Accept(char c)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void Expect(char c, const char* what)
    {
        if (!Accept(c))
            throw Failure{m_line, std::string("expected ") + what};
    }
    // A name; dotted names only where allowDots.
    std::string Name(const char* what, bool allowDots = false)
    {
        SkipBlanks();
        const std::size_t start = m_pos;
        if (m_pos >= m_text.size() || !IsNameStart(m_text[m_pos]))
            throw Failure{m_line, std::string("expected ") + what};
        while (m_pos < m_text.size() &&
               (IsNameChar(m_text[m_pos]) ||
                (allowDots && m_text[m_pos] == '.' && m_pos + 1 < m_text.size() && IsNameStart(m_text[m_pos + 1]))))
            ++m_pos;
        if (m_pos - start > kMaxNameLength)
            throw Failure{m_line, std::string(what) + " is too long"};
        return std::string(m_text.substr(start, m_pos - start));
    }
    PropertyValue Value()
    {
        SkipBlanks();
        if (m_pos >= m_text.size())
            throw Failure{m_line, "expected a value"};
        const char c = m_text[m_pos];
        if (c == '\'')
            return Text();
        if (c == '[')
            return Set();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return Number();
        return Identifier{Name("a value")};
    }

private:
    std::string Text()
    {
        std::string text;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                throw Failure{m_line, "text without its closing quote"};
            const char c = m_text[m_pos++];
            if (c == '\'') {
                if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                    ++m_pos;
                } else {
                    return text;
                }
            }
            text += c;
        }
    }
    long Number()
    {
        long value = 0;
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + m_text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || value < -kMaxNumber || value > kMaxNumber)
            throw Failure{m_line, "number out of range"};
        m_pos += static_cast<std::size_t>(end - first);
        return value;
    }
    NameSet Set()
    {
        NameSet set;
        ++m_pos;
        if (Accept(']'))
            return set;
        do {
            set.names.push_back(Name("a name in the set"));
        } while (Accept(','));
        Expect(']', "']'");
        return set;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line;
};

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool StartsWithWord(std::string_view line, std::string_view word)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start, word.size()) != word)
        return false;
    const std::size_t after = start + word.size();
    return after == line.size() || !IsNameChar(line[after]);
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_lines(SplitLines(text)) {}

    FormObject Parse()
    {
        const int first = NextContentLine();
        if (first == 0)
            throw Failure{1, "the description is empty"};
        FormObject root = Object(first, 1);
        if (const int extra = NextContentLine())
            throw Failure{extra, "text after the last 'end'"};
        return root;
    }

private:
    // The next line that holds anything, 1-based; 0 at the end.
    int NextContentLine()
    {
        while (m_next < m_lines.size()) {
            const std::string_view line = m_lines[m_next++];
            const int number = static_cast<int>(m_next);
            if (line.size() > kMaxDescriptionLine)
                throw Failure{number, "line too long"};
            if (line.find_first_not_of(" \t") != std::string_view::npos)
                return number;
        }
        return 0;
    }

    FormObject Object(int line, std::size_t depth)
    {
        if (depth > kMaxDepth)
            throw Failure{line, "objects nested too deep"};
        if (++m_objects > kMaxObjects)
            throw Failure{line, "too many objects"};
        const std::string_view text = m_lines[static_cast<std::size_t>(line - 1)];
        LineReader reader(text, line);
        if (reader.Name("'object'") != "object")
            throw Failure{line, "expected 'object'"};
        FormObject object;
        object.line = line;
        object.name = reader.Name("an object name");
        reader.Expect(':', "':' after the object name");
        object.className = reader.Name("a class name");
        if (!reader.AtEnd())
            throw Failure{line, "unexpected text after the class name"};
        Body(object, depth);
        return object;
    }

    void Body(FormObject& object, std::size_t depth)
    {
        for (;;) {
            const int line = NextContentLine();
            if (line == 0)
                throw Failure{static_cast<int>(m_lines.size()), "'end' missing for object " + object.name};
            const std::string_view text = m_lines[static_cast<std::size_t>(line - 1)];
            LineReader reader(text, line);
            if (StartsWithWord(text, "end")) {
                reader.Name("'end'");
                if (!reader.AtEnd())
                    throw Failure{line, "unexpected text after 'end'"};
                return;
            }
            if (StartsWithWord(text, "object")) {
                object.children.push_back(Object(line, depth + 1));
                continue;
            }
            object.properties.push_back(PropertyLine(reader, line));
        }
    }

    static Property PropertyLine(LineReader& reader, int line)
    {
        Property property;
        property.line = line;
        property.name = reader.Name("a property name", true);
        reader.Expect('=', "'=' after the property name");
        property.value = reader.Value();
        if (!reader.AtEnd())
            throw Failure{line, "unexpected text after the value"};
        return property;
    }

    std::vector<std::string_view> m_lines;
    std::size_t m_next = 0;
    std::size_t m_objects = 0;
};

} // namespace

const Property* FormObject::Find(std::string_view propertyName) const
{
    for (const Property& property : properties) {
        if (property.name == propertyName)
            return &property;
    }
    return nullptr;
}

base::Result<FormObject> ParseFormDescription(std::string_view text)
{
    if (text.size() > kMaxDescriptionBytes)
        return base::Error::AtLine(0, "the description is larger than 64 KB");
    try {
        return Parser(text).Parse();
    } catch (const Failure& failure) {
        return base::Error::AtLine(failure.line, failure.message);
    }
}

} // namespace forms
