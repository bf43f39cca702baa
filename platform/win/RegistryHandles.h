// The open key handles. A handle is a number that is never reused and never dereferenced, so a closed
// or made-up handle is recognised as such instead of reaching freed memory.
#pragma once

#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace win {

class RegistryHandles {
public:
    HKEY Add(RegistryKeyId key);
    // The key a handle stands for; HKEY_LOCAL_MACHINE always stands for the root.
    std::optional<RegistryKeyId> Find(HKEY handle) const;
    bool Remove(HKEY handle);
    // Every handle handed out so far becomes invalid.
    void Clear();

private:
    std::unordered_map<std::uintptr_t, RegistryKeyId> m_open;
    std::uintptr_t m_next = 0x1000;
};

} // namespace win
