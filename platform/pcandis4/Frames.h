// The daemon's wire format. A frame is a 32-bit little-endian body length followed by the body; a body is
// a call or a reply, field by field in little-endian:
//
//   call:  op, id, adapter, type, oid, bufferLength, nameChars, name (UTF-16LE), dataLength, data
//   reply: phase, id, result, value, ndisStatus, bytesDone, bytesNeeded, dataLength, data
//
// Decoding checks every field against the bytes that are there and the limits below; a body that fails
// is refused with the reason (the error's problem), never partly used.
#pragma once

#include "platform/base/Result.h"
#include "platform/pcandis4/Messages.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pcandis4 {

constexpr std::size_t kFrameHeader = 4;
// The largest body either side sends or accepts.
constexpr std::size_t kMaxFrameBody = 64 * 1024;

// Appends a whole frame (length and body). False, with nothing appended, when the body would be too large.
bool EncodeCall(const Call& call, std::vector<std::uint8_t>& out);
bool EncodeReply(const Reply& reply, std::vector<std::uint8_t>& out);

base::Result<Call> DecodeCall(std::span<const std::uint8_t> body);
base::Result<Reply> DecodeReply(std::span<const std::uint8_t> body);

// The data of a GetCardInterfaces reply: a count, then per card its name (chars, then UTF-16LE), its IPv4
// text (length, then the characters), its six hardware-address bytes and one byte naming its driver.
std::vector<std::uint8_t> EncodeCardInterfaces(const std::vector<CardInterface>& cards);
base::Result<std::vector<CardInterface>> DecodeCardInterfaces(std::span<const std::uint8_t> data);
// The data of a GetStorePath reply: the path's UTF-8 bytes, no null; empty when the driver reads no store.
base::Result<std::string> DecodeStorePath(std::span<const std::uint8_t> data);

// The unasked reply that tells a client of a port device's arrival or removal (names longer than a binding
// name are cut), and the name it carries.
Reply DeviceChangeReply(std::uint32_t event, std::u16string_view device);
std::u16string DeviceChangeName(const Reply& reply);

} // namespace pcandis4
