// Collects the bytes of a stream socket and cuts them into frame bodies. A length of 0 or above the frame
// limit is refused as soon as its four bytes are in, before any of the body is waited for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pcandis4 {

class FrameReader {
public:
    enum class Status { NeedMore, Frame, Malformed };

    FrameReader();
    // Where the next received bytes go; never empty.
    std::span<std::uint8_t> Space();
    void Commit(std::size_t received);
    // The next whole body, valid until the next call of any member.
    Status Next(std::span<const std::uint8_t>& body);
    bool Empty() const { return m_start == m_end; }

private:
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
};

} // namespace pcandis4
