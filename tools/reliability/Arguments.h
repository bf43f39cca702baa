// "--name value" pairs of a harness command line.
#pragma once

#include <string>
#include <vector>

namespace reliability {

// The value after `name`, else `fallback`.
std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback = {});
unsigned long NumberOption(const std::vector<std::string>& args, const std::string& name, unsigned long fallback);

} // namespace reliability
