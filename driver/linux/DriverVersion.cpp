#include "driver/linux/DriverVersion.h"

#include <linux/ethtool.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace driver::kernel {

namespace {

constexpr std::uint32_t kLargestPart = 0xFFFF;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at `at`, moving `at` past it; nothing when it does not fit in 16 bits.
std::optional<std::uint32_t> Number(std::string_view text, std::size_t& at)
{
    std::uint32_t value = 0;
    bool fits = true;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
        if (value > kLargestPart) {
            fits = false;
            value = 0;
        }
    }
    return fits ? std::optional(value) : std::nullopt;
}

} // namespace

std::string DriverInfoVersion(std::span<const std::uint8_t> record)
{
    constexpr std::size_t at = offsetof(ethtool_drvinfo, version);
    constexpr std::size_t width = sizeof(ethtool_drvinfo::version);
    if (record.size() < at + width)
        return {};
    const auto field = record.subspan(at, width);
    return {field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0})};
}

std::uint32_t VendorVersionWord(std::string_view version)
{
    const std::size_t first = std::find_if(version.begin(), version.end(), IsDigit) - version.begin();
    std::size_t at = first;
    const auto major = Number(version, at);
    if (!major || at == first)
        return 0;
    std::uint32_t minor = 0;
    if (at + 1 < version.size() && version[at] == '.' && IsDigit(version[at + 1])) {
        ++at;
        const auto parsed = Number(version, at);
        if (!parsed)
            return 0;
        minor = *parsed;
    }
    return *major << 16 | minor;
}

} // namespace driver::kernel
