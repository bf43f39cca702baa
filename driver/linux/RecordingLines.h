// The pieces of a recording line, for the recorder and the replayer alike: hex text of bytes, the checks
// a recorded value passes before it is used, and the place ("FILE:LINE: ") an error names.
#pragma once

#include "driver/linux/NetlinkPort.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace driver::kernel::recording {

// Far more than any message, dump or device record a run gets; a larger one is not a recording of ours.
inline constexpr std::size_t kMaxBytes = 1 << 20;
// The largest errno the kernel answers with.
inline constexpr long long kMaxErrno = 4095;

std::string Hex(const std::vector<std::uint8_t>& bytes);
// Bytes in hex: even length, hex digits, at most kMaxBytes.
std::optional<std::vector<std::uint8_t>> Bytes(const std::string& hex);
// A whole netlink message in hex: its header's length is the message's.
std::optional<NetlinkMessage> Message(const std::string& hex);

std::string Place(const std::string& name, std::size_t line);

} // namespace driver::kernel::recording
