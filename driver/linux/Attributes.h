// Reading netlink attributes that came from outside the process: libnl splits the stream (and checks
// each attribute fits in it); these check that a value's bytes are there before reading them.
#pragma once

#include <netlink/attr.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace driver::kernel {

// The attribute table of a stream, indexed by type; types above maxType are left out.
class AttributeTable {
public:
    AttributeTable(std::span<const std::uint8_t> stream, int maxType);
    // The attributes nested in `parent`; empty when parent is null.
    AttributeTable(const nlattr* parent, int maxType);
    // The attributes nested in the first attribute of type `outer` in a stream; empty when it has none.
    // Only the one table is built: a message's top level can have hundreds of types.
    AttributeTable(std::span<const std::uint8_t> stream, int outer, int maxType);

    const nlattr* operator[](int type) const;
    bool ok() const { return m_ok; }

private:
    void Parse(const void* data, std::size_t length, int maxType);
    // Copies the stream where its headers are aligned; its first attribute.
    nlattr* Store(const void* data, std::size_t length);

    std::vector<std::uint32_t> m_storage; // an aligned copy of the stream
    std::vector<nlattr*> m_table;
    bool m_ok = false;
};

template <typename T>
std::optional<T> Value(const nlattr* attribute)
{
    if (attribute == nullptr || nla_len(attribute) < static_cast<int>(sizeof(T)))
        return std::nullopt;
    T value;
    std::memcpy(&value, nla_data(attribute), sizeof value);
    return value;
}

inline std::span<const std::uint8_t> Bytes(const nlattr* attribute)
{
    if (attribute == nullptr || nla_len(attribute) <= 0)
        return {};
    return {static_cast<const std::uint8_t*>(nla_data(attribute)), static_cast<std::size_t>(nla_len(attribute))};
}

} // namespace driver::kernel
