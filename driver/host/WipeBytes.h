// Clears bytes that carried a secret (a WEP key block) before their memory is reused or given back, so
// that no copy outlives its use in this process.
#pragma once

#include <cstdint>
#include <string.h>
#include <vector>

namespace driver {

inline void WipeBytes(std::vector<std::uint8_t>& bytes)
{
    if (bytes.capacity() == 0)
        return;
    // The whole allocation: earlier, longer contents may lie beyond the current size.
    bytes.resize(bytes.capacity());
    ::explicit_bzero(bytes.data(), bytes.size());
    bytes.clear();
}

} // namespace driver
