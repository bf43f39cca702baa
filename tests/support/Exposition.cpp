#include "tests/support/Exposition.h"

#include <cctype>
#include <sstream>

namespace test {
namespace {

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

std::string ReadName(const std::string& line, std::size_t& at)
{
    const std::size_t start = at;
    if (at < line.size() && IsNameStart(line[at]))
        ++at;
    while (at > start && at < line.size() && IsNameChar(line[at]))
        ++at;
    return line.substr(start, at - start);
}

// A quoted label value with \\, \" and \n the only escapes.
bool ReadLabelValue(const std::string& line, std::size_t& at, std::string& value)
{
    if (at >= line.size() || line[at++] != '"')
        return false;
    while (at < line.size() && line[at] != '"') {
        if (line[at] == '\\') {
            if (++at >= line.size())
                return false;
            const char c = line[at];
            if (c == 'n')
                value += '\n';
            else if (c == '\\' || c == '"')
                value += c;
            else
                return false;
        } else if (line[at] == '\n') {
            return false;
        } else {
            value += line[at];
        }
        ++at;
    }
    return at++ < line.size();
}

bool ReadLabels(const std::string& line, std::size_t& at, std::map<std::string, std::string>& labels)
{
    if (at >= line.size() || line[at] != '{')
        return true;
    ++at;
    while (at < line.size() && line[at] != '}') {
        const std::string name = ReadName(line, at);
        std::string value;
        if (name.empty() || at >= line.size() || line[at++] != '=' || !ReadLabelValue(line, at, value))
            return false;
        if (!labels.emplace(name, value).second)
            return false;
        if (at < line.size() && line[at] == ',')
            ++at;
    }
    return at++ < line.size();
}

bool ParseSample(const std::string& line, const Exposition& exposition, Sample& sample)
{
    std::size_t at = 0;
    sample.name = ReadName(line, at);
    if (sample.name.empty() || !exposition.types.contains(sample.name))
        return false;
    if (!ReadLabels(line, at, sample.labels) || at >= line.size() || line[at++] != ' ')
        return false;
    const std::string number = line.substr(at);
    std::size_t used = 0;
    try {
        sample.value = std::stod(number, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == number.size();
}

bool ParseComment(const std::string& line, Exposition& exposition)
{
    std::istringstream words(line);
    std::string hash, keyword, name, rest;
    words >> hash >> keyword >> name;
    std::getline(words, rest);
    if (keyword == "HELP")
        return !name.empty() && !exposition.types.contains(name);
    if (keyword != "TYPE" || (rest != " gauge" && rest != " counter") || exposition.types.contains(name))
        return false;
    exposition.types[name] = rest.substr(1);
    return true;
}

} // namespace

Exposition ParseExposition(const std::string& text)
{
    Exposition exposition;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Sample sample;
        const bool ok = line.starts_with("# ") ? ParseComment(line, exposition) : ParseSample(line, exposition, sample);
        if (!ok) {
            exposition.error = line;
            return exposition;
        }
        if (!sample.name.empty())
            exposition.samples.push_back(sample);
    }
    return exposition;
}

std::vector<Sample> SamplesOf(const Exposition& exposition, const std::string& name)
{
    std::vector<Sample> found;
    for (const Sample& sample : exposition.samples)
        if (sample.name == name)
            found.push_back(sample);
    return found;
}

} // namespace test
