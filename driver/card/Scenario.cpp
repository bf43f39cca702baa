#include "driver/card/Scenario.h"

#include <cctype>

namespace driver {

namespace {

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

} // namespace

const ScenarioBinding* Scenario::CardBinding() const
{
    for (const ScenarioBinding& binding : bindings) {
        if (binding.wireless)
            return &binding;
    }
    return nullptr;
}

std::optional<MacAddress> ParseMacAddress(std::string_view text)
{
    if (text.size() != 17)
        return std::nullopt;
    MacAddress mac{};
    for (std::size_t i = 0; i < mac.size(); ++i) {
        const std::size_t at = i * 3;
        if (!IsHexDigit(text[at]) || !IsHexDigit(text[at + 1]))
            return std::nullopt;
        if (i + 1 < mac.size() && text[at + 2] != '-' && text[at + 2] != ':')
            return std::nullopt;
        mac[i] = static_cast<std::uint8_t>(HexValue(text[at]) * 16 + HexValue(text[at + 1]));
    }
    return mac;
}

} // namespace driver
