#include "platform/win/RegistryHandles.h"

namespace win {

namespace {

std::uintptr_t Number(HKEY handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

HKEY RegistryHandles::Add(RegistryKeyId key)
{
    std::uintptr_t number = m_next;
    m_next += 4;
    m_open.emplace(number, key);
    return reinterpret_cast<HKEY>(number);
}

std::optional<RegistryKeyId> RegistryHandles::Find(HKEY handle) const
{
    if (handle == HKEY_LOCAL_MACHINE)
        return RegistryStore::kRootKey;
    auto it = m_open.find(Number(handle));
    if (it == m_open.end())
        return std::nullopt;
    return it->second;
}

bool RegistryHandles::Remove(HKEY handle)
{
    return m_open.erase(Number(handle)) > 0;
}

void RegistryHandles::Clear()
{
    m_open.clear();
}

} // namespace win
