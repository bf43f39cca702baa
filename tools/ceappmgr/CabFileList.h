// The file list of a cabinet file. Only the cabinet header, its folder table and its file table are
// read; nothing is extracted. Every offset and count comes from the file and is checked against it.
#pragma once

#include "platform/base/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ceappmgr {

// Cabinets for a handheld package are small; a larger file is refused before it is read.
constexpr std::size_t kMaxCabBytes = 64u * 1024u * 1024u;
constexpr std::size_t kCabHeaderBytes = 36;
constexpr std::size_t kMaxCabName = 255;

struct CabFile {
    std::string name; // UTF-8
    std::uint32_t size = 0;
    std::uint16_t folder = 0;

    friend bool operator==(const CabFile&, const CabFile&) = default;
};

struct CabListing {
    unsigned versionMajor = 0;
    unsigned versionMinor = 0;
    unsigned folders = 0;
    std::vector<CabFile> files;
};

base::Result<CabListing> ReadCabFileList(std::span<const std::uint8_t> bytes);

} // namespace ceappmgr
