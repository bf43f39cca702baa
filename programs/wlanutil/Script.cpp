#include "programs/wlanutil/Script.h"

#include "platform/base/ScriptLines.h"

#include <charconv>

namespace wlanutil {
namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        auto const c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else
            return false;
        if (s.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto const t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Control characters have no place in a script; a tab separates words like a space.
bool HasControlCharacter(std::string_view s)
{
    for (char const ch : s) {
        auto const c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return true;
    }
    return false;
}

// Words before the first one that starts with '#'.
std::size_t WordsBeforeComment(const std::vector<std::string_view>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].front() == '#')
            return i;
    }
    return words.size();
}

template <typename T>
std::optional<T> ParseNumber(std::string_view word, T max)
{
    T value{};
    auto const* const end = word.data() + word.size();
    auto const [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < T{} || value > max)
        return std::nullopt;
    return value;
}

class LineParser {
public:
    explicit LineParser(const base::ScriptLine& line) : m_line(line) {}

    // nullopt with no problem: a blank or comment line.
    std::optional<Step> Parse();
    const std::optional<std::string>& Problem() const { return m_problem; }

private:
    std::optional<Step> Fail(std::string problem)
    {
        m_problem = std::move(problem);
        return std::nullopt;
    }
    std::optional<Step> Expect(std::size_t count, const char* usage);
    std::optional<int> ControlId(std::size_t word);
    std::optional<Step> ParseWait();
    std::optional<Step> ParseTab();
    std::optional<Step> ParseClick();
    std::optional<Step> ParseChoose();
    std::optional<Step> ParseType();
    std::optional<Step> ParseFile();
    std::optional<Step> ParseCard();
    std::optional<Step> ParseShot();

    const base::ScriptLine& m_line;
    std::size_t m_count = 0; // words before a comment
    std::optional<std::string> m_problem;
    Step m_step;
};

std::optional<Step> LineParser::Parse()
{
    if (HasControlCharacter(m_line.text))
        return Fail("control character in the line");
    m_count = WordsBeforeComment(m_line.split.words);
    if (m_count == 0)
        return std::nullopt;
    m_step.line = m_line.number;
    std::string_view const verb = m_line.Word(0);
    if (verb == "wait")
        return ParseWait();
    if (verb == "tab")
        return ParseTab();
    if (verb == "click")
        return ParseClick();
    if (verb == "choose")
        return ParseChoose();
    if (verb == "type")
        return ParseType();
    if (verb == "file")
        return ParseFile();
    if (verb == "card")
        return ParseCard();
    if (verb == "shot")
        return ParseShot();
    if (verb == "dump") {
        m_step.kind = StepKind::Dump;
        return Expect(1, "dump");
    }
    return Fail("unknown step \"" + std::string(verb.substr(0, 40)) + "\"");
}

std::optional<Step> LineParser::Expect(std::size_t count, const char* usage)
{
    if (m_count != count)
        return Fail(std::string("expected \"") + usage + "\"");
    return m_step;
}

std::optional<int> LineParser::ControlId(std::size_t word)
{
    if (word >= m_count)
        return std::nullopt;
    return ParseNumber<int>(m_line.Word(word), kMaxControlId);
}

std::optional<Step> LineParser::ParseWait()
{
    m_step.kind = StepKind::Wait;
    if (m_count != 2)
        return Fail("expected \"wait MS\"");
    auto const ms = ParseNumber<std::uint32_t>(m_line.Word(1), kMaxWaitMs);
    if (!ms)
        return Fail("wait needs milliseconds from 0 to " + std::to_string(kMaxWaitMs));
    m_step.ms = *ms;
    return m_step;
}

std::optional<Step> LineParser::ParseTab()
{
    m_step.kind = StepKind::Tab;
    if (m_count != 2)
        return Fail("expected \"tab N\"");
    auto const page = ParseNumber<int>(m_line.Word(1), kMaxIndex);
    if (!page)
        return Fail("tab needs a page number");
    m_step.number = *page;
    return m_step;
}

std::optional<Step> LineParser::ParseClick()
{
    m_step.kind = StepKind::Click;
    if (m_count != 2)
        return Fail("expected \"click ID\" or \"click ok\"");
    if (m_line.Word(1) == "ok") {
        m_step.number = kCaptionOk;
        return m_step;
    }
    auto const id = ControlId(1);
    if (!id)
        return Fail("click needs a control id from 0 to 65535 or \"ok\"");
    m_step.number = *id;
    return m_step;
}

std::optional<Step> LineParser::ParseChoose()
{
    m_step.kind = StepKind::Choose;
    if (m_count != 3)
        return Fail("expected \"choose ID INDEX\"");
    auto const id = ControlId(1);
    if (!id)
        return Fail("choose needs a control id from 0 to 65535");
    auto const index = ParseNumber<int>(m_line.Word(2), kMaxIndex);
    if (!index)
        return Fail("choose needs an entry index from 0 to 65535");
    m_step.number = *id;
    m_step.index = *index;
    return m_step;
}

std::optional<Step> LineParser::ParseType()
{
    m_step.kind = StepKind::Type;
    if (m_line.Count() < 2 || m_line.Word(1).front() == '#')
        return Fail("expected \"type ID TEXT\"");
    auto const id = ParseNumber<int>(m_line.Word(1), kMaxControlId);
    if (!id)
        return Fail("type needs a control id from 0 to 65535");
    m_step.number = *id;
    // The text is what the user types, '#' and trailing blanks included; none at all clears the box.
    if (m_line.Count() > 2)
        m_step.text = std::string(m_line.RestFrom(2));
    if (!IsUtf8(m_step.text))
        return Fail("the text is not UTF-8");
    return m_step;
}

std::optional<Step> LineParser::ParseFile()
{
    if (m_count < 2)
        return Fail("expected \"file PATH\" or \"file cancel\"");
    if (m_count == 2 && m_line.Word(1) == "cancel") {
        m_step.kind = StepKind::FileCancel;
        return m_step;
    }
    m_step.kind = StepKind::File;
    m_step.text = std::string(base::TrimScriptRight(m_line.RestFrom(1)));
    if (!IsUtf8(m_step.text))
        return Fail("the path is not UTF-8");
    return m_step;
}

std::optional<Step> LineParser::ParseCard()
{
    if (m_count == 2 && m_line.Word(1) == "remove") {
        m_step.kind = StepKind::CardRemove;
        return m_step;
    }
    if (m_count == 2 && m_line.Word(1) == "insert") {
        m_step.kind = StepKind::CardInsert;
        return m_step;
    }
    return Fail("expected \"card remove\" or \"card insert\"");
}

std::optional<Step> LineParser::ParseShot()
{
    m_step.kind = StepKind::Shot;
    if (m_count < 2)
        return Fail("expected \"shot FILE\"");
    m_step.text = std::string(base::TrimScriptRight(m_line.RestFrom(1)));
    if (!IsUtf8(m_step.text))
        return Fail("the file name is not UTF-8");
    return m_step;
}

base::ScriptLimits Limits()
{
    return {kMaxScriptBytes, "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes", kMaxLineBytes,
            "longer than " + std::to_string(kMaxLineBytes) + " bytes"};
}

} // namespace

base::Result<Script> ParseScript(std::string_view bytes)
{
    Script script;
    const std::optional<base::Error> error = base::ReadScriptLines(bytes, Limits(),
                                                                   [&script](const base::ScriptLine& line) {
                                                                       LineParser parser(line);
                                                                       std::optional<Step> step = parser.Parse();
                                                                       if (step)
                                                                           script.steps.push_back(std::move(*step));
                                                                       return parser.Problem();
                                                                   });
    if (error)
        return *error;
    return script;
}

base::Result<Script> ReadScriptFile(const std::string& path)
{
    return base::ReadScriptFile(path, kMaxScriptBytes, &ParseScript);
}

} // namespace wlanutil
