// The driver's version as the card's vendor-version OID gives it (major << 16 | minor), from the ethtool
// driver information of an interface. The record comes from outside the process: its version field is
// read only as far as the bytes reach and only up to its terminating zero.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace driver::kernel {

// The version text of a struct ethtool_drvinfo; empty when the record is too short to hold it.
std::string DriverInfoVersion(std::span<const std::uint8_t> record);

// The first "MAJOR.MINOR" in a version text ("6.1.0-13-amd64" 6.1, "backports-1.2" 1.2, "5" 5.0), as
// major << 16 | minor; 0 when the text holds no number or a number does not fit in 16 bits.
std::uint32_t VendorVersionWord(std::string_view version);

} // namespace driver::kernel
