// A program's resources: named byte blocks built into it (the form description, pictures, glyphs).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace forms {

struct ResourceEntry {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

using ResourceTable = std::span<const ResourceEntry>;

inline std::optional<std::span<const std::uint8_t>> FindResource(ResourceTable table, std::string_view name)
{
    for (const ResourceEntry& entry : table) {
        if (entry.name == name)
            return entry.bytes;
    }
    return std::nullopt;
}

} // namespace forms
