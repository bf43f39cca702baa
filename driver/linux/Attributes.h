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

// A stream's bytes where netlink's headers are aligned, as libnl reads them in place: the stream itself,
// or a copy of it when it is not.
class AlignedStream {
public:
    // The first attribute of the stream at `data`.
    nlattr* Take(const void* data, std::size_t length);

private:
    std::vector<std::uint32_t> m_copy;
};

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

    // Every reader asks for each of its types one by one: kept where the compiler can fold it in.
    const nlattr* operator[](int type) const
    {
        if (type < 0 || static_cast<std::size_t>(type) >= m_table.size())
            return nullptr;
        return m_table[static_cast<std::size_t>(type)];
    }
    bool ok() const { return m_ok; }

private:
    // Tables of this many types or fewer (every one the miniport reads) live inside the object.
    static constexpr std::size_t kInlineTypes = 64;

    // The room for a table of types 0..maxType, for nla_parse to clear and fill; cleared here with
    // `clear` for a table that nla_parse never sees.
    nlattr** Table(int maxType, bool clear);
    void Parse(const void* data, std::size_t length, int maxType);

    // Left uninitialised: nla_parse clears what it uses, and a table it never sees is cleared by Table.
    std::array<nlattr*, kInlineTypes> m_inline;
    std::vector<nlattr*> m_wide; // a table of more types than kInlineTypes
    std::span<nlattr*> m_table;
    AlignedStream m_stream;
    bool m_ok = false;
};

// The attributes nested in the first attribute of type `outer` of a stream, looked up one at a time
// rather than read into a table: for a reader that needs one or two of many.
class NestedAttributes {
public:
    NestedAttributes(std::span<const std::uint8_t> stream, int outer);

    // The first nested attribute of `type`; null when there is none (or no `outer` either).
    const nlattr* Find(int type) const;

private:
    AlignedStream m_stream;
    const nlattr* m_outer = nullptr;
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
