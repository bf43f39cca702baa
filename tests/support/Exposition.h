// A strict reader of the Prometheus text exposition format, for tests of what wlanctl prints and what the
// daemon serves: a line it does not allow ends the reading and is kept as the error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test {

struct Sample {
    std::string name;
    std::map<std::string, std::string> labels;
    double value = 0;
};

struct Exposition {
    std::map<std::string, std::string> types;
    std::vector<Sample> samples;
    std::string error; // the first line that breaks the format
};

Exposition ParseExposition(const std::string& text);
std::vector<Sample> SamplesOf(const Exposition& exposition, const std::string& name);

} // namespace test
