// Clearing bytes that may have held key material, in a way the compiler cannot leave out.
#pragma once

#include <string.h>

#include <cstdint>
#include <span>

namespace pcandis4 {

inline void Wipe(std::span<std::uint8_t> bytes)
{
    if (!bytes.empty())
        ::explicit_bzero(bytes.data(), bytes.size());
}

} // namespace pcandis4
