#include "platform/pcandis4/FrameReader.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/pcandis4/Frames.h"

#include <algorithm>
#include <cstring>

namespace pcandis4 {

FrameReader::FrameReader() : buffer_(kFrameHeader + kMaxFrameBody) {}

std::span<std::uint8_t> FrameReader::Space()
{
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    return std::span<std::uint8_t>(buffer_).subspan(end_);
}

void FrameReader::Commit(std::size_t received)
{
    end_ += std::min(received, buffer_.size() - end_);
}

FrameReader::Status FrameReader::Next(std::span<const std::uint8_t>& body)
{
    const std::span<const std::uint8_t> held(buffer_.data() + start_, end_ - start_);
    if (held.size() < kFrameHeader)
        return Status::NeedMore;
    const std::uint32_t length = ndis::get_le32(held, 0);
    if (length == 0 || length > kMaxFrameBody)
        return Status::Malformed;
    if (held.size() - kFrameHeader < length)
        return Status::NeedMore;
    body = held.subspan(kFrameHeader, length);
    start_ += kFrameHeader + length;
    return Status::Frame;
}

} // namespace pcandis4
