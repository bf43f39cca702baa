/*
 * Splits command lines into words in a single left-to-right pass. The parameter splitter tracks
 * whether it is inside quotes and whether a word has begun, and hands each run of backslashes to a
 * helper that looks ahead for a quote. The whole-line splitter cuts off the program name by its
 * own simpler rules, then passes the remainder to the parameter splitter.
 */
#include "platform/win/CommandLine.h"

namespace win {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads the backslashes starting at i into word, as the quote that may follow them decides.
std::size_t ReadBackslashes(std::string_view line, std::size_t i, std::string& word)
{
    std::size_t end = i;
    while (end < line.size() && line[end] == '\\')
        ++end;
    const std::size_t count = end - i;
    if (end < line.size() && line[end] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote, and the quote is
        // consumed. With two, the returned index stays on the quote so that the caller toggles
        // quoting.
        word.append(count / 2, '\\');
        if (count % 2 == 1) {
            word += '"';
            return end + 1;
        }
        return end; // the quote itself opens or closes quoting
    }
    word.append(count, '\\');
    return end;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's text so that "" still produces an empty word.
    bool inWord = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c) && !quoted) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '\\') {
            i = ReadBackslashes(line, i, word);
            inWord = true;
        } else if (c == '"') {
            inWord = true;
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                word += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    // An unclosed quote is no error: the text up to the end of the line becomes the last word.
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::vector<std::string> SplitProgramCommandLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size())
        return {};
    std::string program;
    if (line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        program.assign(line.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? line.size() : close + 1;
    }
    // Text touching the closing quote still belongs to the program name: "a b"c gives a bc.
    while (i < line.size() && !IsBlank(line[i]))
        program += line[i++];
    std::vector<std::string> words{std::move(program)};
    for (std::string& word : SplitCommandLine(line.substr(i)))
        words.push_back(std::move(word));
    return words;
}

} // namespace win
