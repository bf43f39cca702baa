#include "platform/base/ScriptLines.h"

#include <fstream>

namespace base {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

ScriptWords SplitScriptWords(std::string_view text)
{
    ScriptWords split;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        split.words.push_back(text.substr(start, i - start));
        split.starts.push_back(start);
    }
    return split;
}

std::string_view ScriptLine::RestFrom(std::size_t i) const
{
    return i < split.starts.size() ? text.substr(split.starts[i]) : std::string_view{};
}

std::optional<Error> ReadScriptLines(std::string_view bytes, const ScriptLimits& limits, const ReadScriptLine& read)
{
    if (bytes.size() > limits.maxScriptBytes)
        return Error::Plain(limits.scriptTooLarge);
    int number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t eol = bytes.find('\n');
        std::string_view text = bytes.substr(0, eol);
        bytes = eol == std::string_view::npos ? std::string_view{} : bytes.substr(eol + 1);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.size() > limits.maxLineBytes)
            return Error::AtLine(number, limits.lineTooLong);
        const ScriptLine line{number, text, SplitScriptWords(text)};
        if (std::optional<std::string> problem = read(line))
            return Error::AtLine(number, std::move(*problem));
    }
    return std::nullopt;
}

std::optional<std::string> ReadScriptFileBytes(const std::string& path, std::size_t maxScriptBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(maxScriptBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string_view TrimScriptRight(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace base
