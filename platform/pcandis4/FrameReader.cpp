#include "platform/pcandis4/FrameReader.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/pcandis4/Frames.h"

#include <algorithm>
#include <cstring>

namespace pcandis4 {

FrameReader::FrameReader() : m_buffer(kFrameHeader + kMaxFrameBody)
{}

std::span<std::uint8_t> FrameReader::Space()
{
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    return std::span<std::uint8_t>(m_buffer).subspan(m_end);
}

void FrameReader::Commit(std::size_t received)
{
    m_end += std::min(received, m_buffer.size() - m_end);
}

FrameReader::Status FrameReader::Next(std::span<const std::uint8_t>& body)
{
    const std::span<const std::uint8_t> held(m_buffer.data() + m_start, m_end - m_start);
    if (held.size() < kFrameHeader)
        return Status::NeedMore;
    const std::uint32_t length = ndis::get_le32(held, 0);
    if (length == 0 || length > kMaxFrameBody)
        return Status::Malformed;
    if (held.size() - kFrameHeader < length)
        return Status::NeedMore;
    body = held.subspan(kFrameHeader, length);
    m_start += kFrameHeader + length;
    return Status::Frame;
}

} // namespace pcandis4
