// Splits arbitrary bytes as a parameter line and as a whole command line, and checks that words quoted
// by the splitting rules come back from the splitter as they were.
#include "platform/win/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Quotes a word so that the parameter rules give it back unchanged.
std::string Quote(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos)
        return word;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

bool HasNonBlank(std::string_view line)
{
    for (char c : line) {
        if (!IsBlank(c))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> words = win::SplitCommandLine(line);
    if (words.size() > line.size())
        __builtin_trap();
    std::string requoted;
    for (const std::string& word : words)
        requoted += (requoted.empty() ? "" : " ") + Quote(word);
    if (win::SplitCommandLine(requoted) != words)
        __builtin_trap(); // quoting and splitting disagree

    const std::vector<std::string> command = win::SplitProgramCommandLine(line);
    if (command.empty() == HasNonBlank(line))
        __builtin_trap(); // a line with a word in it names a program
    return 0;
}
