// The few socket operations both ends of the daemon's connection need. They only move bytes.
#pragma once

#include "platform/pcandis4/UniqueFd.h"

#include <cstdint>
#include <span>
#include <string>

namespace pcandis4 {

// A connected stream socket to `path` whose peer runs as this user or as root, or an empty descriptor.
UniqueFd ConnectUnix(const std::string& path);
// Writes all of `bytes` to a blocking socket; false when the connection is gone.
bool SendAll(int fd, std::span<const std::uint8_t> bytes);
// Fits `path` into a socket address; false when it is too long.
bool FitsSocketAddress(const std::string& path);

} // namespace pcandis4
