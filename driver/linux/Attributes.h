// Reading netlink attributes that came from outside the process: libnl splits the stream (and checks
// each attribute fits in it); these check that a value's bytes are there before reading them.
#pragma once

#include <netlink/attr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace driver::kernel {

// The highest of the attribute types a reader looks at: a table that stops there is all it needs, and
// the kernel's hundreds of other nl80211 types are skipped as they are met.
constexpr int HighestOf(std::initializer_list<int> types)
{
    return std::max(types);
}

// The attribute table of a stream, indexed by type; types above maxType are left out.
class AttributeTable {
public:
    AttributeTable(std::span<const std::uint8_t> stream, int maxType);
    // The attributes nested in `parent`; empty when parent is null.
    AttributeTable(const nlattr* parent, int maxType);
    // The attributes nested in the first attribute of type `outer` in a stream; empty when it has none.
    // Only the one table is built: a message's top level can have hundreds of types.
    AttributeTable(std::span<const std::uint8_t> stream, int outer, int maxType);
    // The table points into itself.
    AttributeTable(const AttributeTable&) = delete;
    AttributeTable& operator=(const AttributeTable&) = delete;

    const nlattr* operator[](int type) const;
    bool ok() const { return m_ok; }

private:
    // Tables of this many types or fewer (every one the miniport reads) live inside the object.
    static constexpr std::size_t kInlineTypes = 64;

    // The room for a table of types 0..maxType, for nla_parse to clear and fill; cleared here with
    // `clear` for a table that nla_parse never sees.
    nlattr** Table(int maxType, bool clear);
    void Parse(const void* data, std::size_t length, int maxType);
    // The stream's first attribute where its headers are aligned, as libnl reads them in place: the
    // stream itself, or a copy of it when it is not.
    nlattr* Store(const void* data, std::size_t length);

    // Left uninitialised: nla_parse clears what it uses, and a table it never sees is cleared by Table.
    std::array<nlattr*, kInlineTypes> m_inline; // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::vector<nlattr*> m_wide;                // a table of more types than kInlineTypes
    std::span<nlattr*> m_table;
    std::vector<std::uint32_t> m_storage; // an aligned copy of an unaligned stream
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
