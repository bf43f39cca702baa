#include "programs/corvel/Script.h"

#include <cctype>
#include <charconv>

namespace corvel {

namespace {

struct Fault {
    std::string message;
};

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits off the first word of text.
std::string_view TakeWord(std::string_view& text)
{
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t')
        ++end;
    const std::string_view word = text.substr(0, end);
    text = Trim(text.substr(end));
    return word;
}

// What is left of text once a comment is cut off.
std::string_view WithoutComment(std::string_view text)
{
    const std::size_t hash = text.find('#');
    return Trim(hash == std::string_view::npos ? text : text.substr(0, hash));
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

void ExpectNothingMore(std::string_view rest, std::string_view step)
{
    if (!WithoutComment(rest).empty())
        throw Fault{"unexpected text after " + std::string(step)};
}

Step ParseStep(std::string_view rest, std::string_view verb)
{
    Step step;
    if (verb == "click") {
        step.kind = StepKind::Click;
        std::string_view words = WithoutComment(rest);
        const std::string_view name = TakeWord(words);
        if (!IsObjectName(name))
            throw Fault{"click wants an object name such as BitBtn1"};
        ExpectNothingMore(words, "the object name");
        step.text = name;
    } else if (verb == "wait") {
        step.kind = StepKind::Wait;
        std::string_view words = WithoutComment(rest);
        step.ms = Milliseconds(TakeWord(words));
        ExpectNothingMore(words, "the milliseconds");
    } else if (verb == "close" || verb == "dump") {
        step.kind = verb == "close" ? StepKind::Close : StepKind::Dump;
        ExpectNothingMore(rest, verb);
    } else if (verb == "shot") {
        step.kind = StepKind::Shot;
        step.text = Trim(rest);
        if (step.text.empty())
            throw Fault{"shot wants a file name"};
    } else {
        throw Fault{"unknown step '" + std::string(verb) + "' (click, wait, close, dump, shot)"};
    }
    return step;
}

} // namespace

Script ParseScript(std::string_view bytes)
{
    Script script;
    if (bytes.size() > kMaxScriptBytes) {
        script.error = ScriptError{0, "the script is larger than 1 MB"};
        return script;
    }
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        ++number;
        try {
            if (line.size() > kMaxLineBytes)
                throw Fault{"line longer than 4096 bytes"};
            if (line.find('\0') != std::string_view::npos)
                throw Fault{"a null byte"};
            std::string_view rest = line;
            const std::string_view verb = TakeWord(rest);
            if (verb.empty() || verb.front() == '#')
                continue;
            Step step = ParseStep(rest, verb);
            step.line = number;
            script.steps.push_back(std::move(step));
        } catch (const Fault& fault) {
            script.steps.clear();
            script.error = ScriptError{number, "line " + std::to_string(number) + ": " + fault.message};
            return script;
        }
    }
    return script;
}

} // namespace corvel
