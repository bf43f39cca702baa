// The binding list as the driver hands it over: each name in UTF-16LE and zero-terminated, the list ended
// by an empty name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::uint8_t> Utf16List(std::initializer_list<std::u16string> names)
{
    std::vector<std::uint8_t> out;
    for (const auto& name : names) {
        for (char16_t c : name) {
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 0});
    return out;
}

} // namespace test
