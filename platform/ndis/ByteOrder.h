// Request buffers are packed little-endian; fields are put and read one by one, never by casting structs.
// Every accessor checks its bounds: a read past the end gives 0, a write past the end writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ndis {

inline bool fits(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width)
{
    return offset <= bytes.size() && width <= bytes.size() - offset;
}

inline std::uint16_t get_le16(std::span<const std::uint8_t> b, std::size_t offset)
{
    if (!fits(b, offset, 2))
        return 0;
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

inline std::uint32_t get_le32(std::span<const std::uint8_t> b, std::size_t offset)
{
    if (!fits(b, offset, 4))
        return 0;
    return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
        (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

inline std::int32_t get_le32s(std::span<const std::uint8_t> b, std::size_t offset)
{
    return static_cast<std::int32_t>(get_le32(b, offset));
}

inline std::uint64_t get_le64(std::span<const std::uint8_t> b, std::size_t offset)
{
    if (!fits(b, offset, 8))
        return 0;
    return static_cast<std::uint64_t>(get_le32(b, offset)) |
        (static_cast<std::uint64_t>(get_le32(b, offset + 4)) << 32);
}

inline bool put_le16(std::span<std::uint8_t> b, std::size_t offset, std::uint16_t v)
{
    if (!fits(b, offset, 2))
        return false;
    b[offset] = static_cast<std::uint8_t>(v);
    b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    return true;
}

inline bool put_le32(std::span<std::uint8_t> b, std::size_t offset, std::uint32_t v)
{
    if (!fits(b, offset, 4))
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        b[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return true;
}

inline bool put_le64(std::span<std::uint8_t> b, std::size_t offset, std::uint64_t v)
{
    return put_le32(b, offset, static_cast<std::uint32_t>(v)) &&
        put_le32(b, offset + 4, static_cast<std::uint32_t>(v >> 32));
}

} // namespace ndis
