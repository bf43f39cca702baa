// The reading that the automation scripts of the programs share: one step a line (LF or CRLF), words
// separated by blanks and tabs, and an error that names the line. What a word means, and where a comment
// begins, is each script's own.
#pragma once

#include "platform/base/Result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct ScriptWords {
    std::vector<std::string_view> words;
    std::vector<std::size_t> starts; // where each word begins in the text it was split from
};

// Splits text into the words between blanks and tabs.
ScriptWords SplitScriptWords(std::string_view text);

struct ScriptLine {
    int number = 0;        // 1-based
    std::string_view text; // without its line end
    ScriptWords split;

    std::size_t Count() const { return split.words.size(); }
    std::string_view Word(std::size_t i) const { return split.words[i]; }
    // The text from word i to the end of the line, blanks and all; empty when there is no word i.
    std::string_view RestFrom(std::size_t i) const;
};

// Bounds on outside input, and what a script that breaks them is told.
struct ScriptLimits {
    std::size_t maxScriptBytes = 0;
    std::string scriptTooLarge; // the error of the whole script
    std::size_t maxLineBytes = 0;
    std::string lineTooLong; // the problem of the line
};

// A line's reading: a problem to report, or nothing (a step was taken, or the line holds none).
using ReadScriptLine = std::function<std::optional<std::string>(const ScriptLine&)>;

// Hands every line of bytes to read in order. The first problem stops the reading and comes back as the
// error of its line: place "line N", so that the message reads "line N: problem".
std::optional<Error> ReadScriptLines(std::string_view bytes, const ScriptLimits& limits, const ReadScriptLine& read);

// The bytes of the script file at path, at most maxScriptBytes + 1 of them (so that a larger file is refused
// by its parse without being read whole); nullopt when the file cannot be read.
std::optional<std::string> ReadScriptFileBytes(const std::string& path, std::size_t maxScriptBytes);

// The script file at path, read and parsed; its error, the file's or the parse's, names the file.
template <typename Script>
Result<Script> ReadScriptFile(const std::string& path, std::size_t maxScriptBytes,
                              Result<Script> (*parse)(std::string_view bytes))
{
    const std::optional<std::string> bytes = ReadScriptFileBytes(path, maxScriptBytes);
    Result<Script> script = bytes ? parse(*bytes) : Result<Script>(Error::Plain("cannot be read"));
    if (script.ok())
        return script;
    Error error = script.error();
    error.input = path;
    return error;
}

// Text without the blanks and tabs at its end.
std::string_view TrimScriptRight(std::string_view text);

} // namespace base
