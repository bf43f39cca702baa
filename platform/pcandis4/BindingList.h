// The protocol driver's binding list as the utility reads it: UTF-16 names, each ending in a null, and
// an empty name last. The utility reads it into a buffer of kBindingListBytes; a longer list fails whole.
#pragma once

#include <cstddef>
#include <string_view>

namespace pcandis4 {

inline constexpr std::size_t kBindingListBytes = 128;

// The bytes a list of these names takes, its closing empty name included.
template <typename Names>
constexpr std::size_t BindingListBytes(const Names& names)
{
    std::size_t units = 1;
    for (const auto& name : names)
        units += std::size(name) + 1;
    return units * sizeof(char16_t);
}

} // namespace pcandis4
