#include "tools/reliability/Arguments.h"

#include <stdexcept>

namespace reliability {

std::string Option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback)
{
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return args[i + 1];
    return fallback;
}

unsigned long NumberOption(const std::vector<std::string>& args, const std::string& name, unsigned long fallback)
{
    const std::string text = Option(args, name);
    if (text.empty())
        return fallback;
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used);
    if (used != text.size())
        throw std::invalid_argument(name + " wants a number, not \"" + text + "\"");
    return value;
}

} // namespace reliability
