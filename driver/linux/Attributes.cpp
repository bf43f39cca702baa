#include "driver/linux/Attributes.h"

#include <cstdint>
#include <cstring>

namespace driver::kernel {

namespace {

// nla_find's walk without a call into libnl for every attribute it passes (a BSS's status is among the
// last of its attributes): an attribute is looked at only when its header and its whole length fit in
// what is left of the stream, and the walk ends at the first that does not, as libnl's does.
const nlattr* FindAttribute(const nlattr* head, int length, int type)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(head);
    int left = length;
    while (left >= static_cast<int>(sizeof(nlattr))) {
        nlattr header;
        std::memcpy(&header, at, sizeof header);
        if (header.nla_len < sizeof header || header.nla_len > left)
            break;
        if ((header.nla_type & NLA_TYPE_MASK) == type)
            return reinterpret_cast<const nlattr*>(at);
        const int step = NLA_ALIGN(header.nla_len);
        if (step >= left)
            break;
        at += step;
        left -= step;
    }
    return nullptr;
}

} // namespace

AttributeTable::AttributeTable(std::span<const std::uint8_t> stream, int maxType)
{
    Parse(stream.data(), stream.size(), maxType);
}

AttributeTable::AttributeTable(const nlattr* parent, int maxType)
{
    if (parent == nullptr) {
        Table(maxType, true);
        return;
    }
    Parse(nla_data(parent), static_cast<std::size_t>(nla_len(parent)), maxType);
}

AttributeTable::AttributeTable(std::span<const std::uint8_t> stream, int outer, int maxType)
{
    nlattr** table = Table(maxType, true);
    nlattr* head = m_stream.Take(stream.data(), stream.size());
    // The walk goes only as far as the stream's bytes and stops at what does not fit.
    const nlattr* found = FindAttribute(head, static_cast<int>(stream.size()), outer);
    if (found == nullptr)
        return;
    m_ok = nla_parse(table, maxType, static_cast<nlattr*>(nla_data(found)), nla_len(found), nullptr) == 0;
}

nlattr** AttributeTable::Table(int maxType, bool clear)
{
    const std::size_t types = static_cast<std::size_t>(maxType) + 1;
    if (types <= kInlineTypes) {
        m_table = std::span<nlattr*>(m_inline).first(types);
        if (clear)
            std::fill(m_table.begin(), m_table.end(), nullptr);
    } else {
        m_wide.assign(types, nullptr);
        m_table = m_wide;
    }
    return m_table.data();
}

nlattr* AlignedStream::Take(const void* data, std::size_t length)
{
    if (reinterpret_cast<std::uintptr_t>(data) % NLA_ALIGNTO == 0)
        return static_cast<nlattr*>(const_cast<void*>(data));
    m_copy.assign((length + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t), 0);
    if (length != 0)
        std::memcpy(m_copy.data(), data, length);
    return reinterpret_cast<nlattr*>(m_copy.data());
}

void AttributeTable::Parse(const void* data, std::size_t length, int maxType)
{
    nlattr** table = Table(maxType, false);
    nlattr* head = m_stream.Take(data, length);
    m_ok = nla_parse(table, maxType, head, static_cast<int>(length), nullptr) == 0;
}

NestedAttributes::NestedAttributes(std::span<const std::uint8_t> stream, int outer)
    : m_outer(FindAttribute(m_stream.Take(stream.data(), stream.size()), static_cast<int>(stream.size()), outer))
{}

const nlattr* NestedAttributes::Find(int type) const
{
    if (m_outer == nullptr)
        return nullptr;
    return FindAttribute(static_cast<const nlattr*>(nla_data(m_outer)), nla_len(m_outer), type);
}

} // namespace driver::kernel
