#include "programs/corvel/Script.h"

#include "platform/base/ScriptLines.h"

#include <cctype>
#include <charconv>

namespace corvel {

namespace {

struct Fault {
    std::string message;
};

// The words of text before a comment: here "#" begins one anywhere, even inside a word.
base::ScriptWords WordsBeforeComment(std::string_view text)
{
    return base::SplitScriptWords(text.substr(0, text.find('#')));
}

bool IsObjectName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxObjectName || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

std::uint32_t Milliseconds(std::string_view word)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        throw Fault{"wait wants a whole number of milliseconds"};
    if (value > kMaxWaitMs)
        throw Fault{"wait is longer than a day"};
    return static_cast<std::uint32_t>(value);
}

std::string_view FirstWord(const base::ScriptWords& words)
{
    return words.words.empty() ? std::string_view{} : words.words[0];
}

void ExpectNoMoreThan(const base::ScriptWords& words, std::size_t count, std::string_view after)
{
    if (words.words.size() > count)
        throw Fault{"unexpected text after " + std::string(after)};
}

Step ParseStep(const base::ScriptLine& line)
{
    const std::string_view verb = line.Word(0);
    const std::string_view rest = line.RestFrom(1);
    const base::ScriptWords words = WordsBeforeComment(rest);
    Step step;
    if (verb == "click") {
        step.kind = StepKind::Click;
        if (!IsObjectName(FirstWord(words)))
            throw Fault{"click wants an object name such as BitBtn1"};
        ExpectNoMoreThan(words, 1, "the object name");
        step.text = FirstWord(words);
    } else if (verb == "wait") {
        step.kind = StepKind::Wait;
        step.ms = Milliseconds(FirstWord(words));
        ExpectNoMoreThan(words, 1, "the milliseconds");
    } else if (verb == "close" || verb == "dump") {
        step.kind = verb == "close" ? StepKind::Close : StepKind::Dump;
        ExpectNoMoreThan(words, 0, verb);
    } else if (verb == "shot") {
        step.kind = StepKind::Shot;
        step.text = base::TrimScriptRight(rest);
        if (step.text.empty())
            throw Fault{"shot wants a file name"};
    } else {
        throw Fault{"unknown step '" + std::string(verb) + "' (click, wait, close, dump, shot)"};
    }
    return step;
}

base::ScriptLimits Limits()
{
    return {kMaxScriptBytes, "the script is larger than 1 MB", kMaxLineBytes, "line longer than 4096 bytes"};
}

} // namespace

base::Result<Script> ParseScript(std::string_view bytes)
{
    Script script;
    const std::optional<base::Error> error =
        base::ReadScriptLines(bytes, Limits(), [&script](const base::ScriptLine& line) -> std::optional<std::string> {
            try {
                if (line.text.find('\0') != std::string_view::npos)
                    throw Fault{"a null byte"};
                if (line.Count() == 0 || line.Word(0).front() == '#')
                    return std::nullopt;
                Step step = ParseStep(line);
                step.line = line.number;
                script.steps.push_back(std::move(step));
                return std::nullopt;
            } catch (const Fault& fault) {
                return fault.message;
            }
        });
    if (error)
        return *error;
    return script;
}

base::Result<Script> ReadScriptFile(const std::string& path)
{
    return base::ReadScriptFile(path, kMaxScriptBytes, &ParseScript);
}

} // namespace corvel
