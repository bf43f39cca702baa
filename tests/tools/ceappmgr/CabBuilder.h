// Builds cabinet files field by field for the reader's tests: a header, optional reserve and neighbour
// names, a folder table and a file table. No data blocks: the reader lists, it does not extract.
#pragma once

#include "platform/ndis/ByteOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct CabEntry {
    std::string name;
    std::uint32_t size = 0;
    std::uint16_t folder = 0;
    // The attribute word is written as given; a test sets 0xA0, which adds the 0x80 bit, to mark
    // the name as UTF-8.
    std::uint16_t attributes = 0x20;
};

// The defaults describe a valid cabinet of two files in one folder, so a test sets just the fields
// it is about. headerReserve has an effect only when reserve is set.
struct CabSpec {
    std::vector<CabEntry> files{{"a.inf", 17}, {"README.txt", 8}};
    std::uint16_t folders = 1;
    std::uint8_t versionMajor = 1;
    std::uint16_t headerReserve = 0;
    std::uint8_t folderReserve = 0;
    bool reserve = false;
    bool previous = false;
    bool next = false;
};

struct BuiltCab {
    std::vector<std::uint8_t> bytes;
    std::size_t fileTable = 0; // where the file table starts
};

inline void AppendName(std::vector<std::uint8_t>& bytes, const std::string& name)
{
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
}

// Appends the parts in file order and fills in offsets and sizes once they are known. The default
// spec gives a 36-byte header, one 8-byte folder entry, a file table at 44, and entries of 22 and
// 27 bytes: 93 in all.
inline BuiltCab BuildCab(const CabSpec& spec)
{
    std::vector<std::uint8_t> bytes(36, 0);
    bytes[0] = 'M';
    bytes[1] = 'S';
    bytes[2] = 'C';
    bytes[3] = 'F';
    bytes[24] = 3;
    bytes[25] = spec.versionMajor;
    ndis::put_le16(bytes, 26, spec.folders);
    ndis::put_le16(bytes, 28, static_cast<std::uint16_t>(spec.files.size()));
    const std::uint16_t flags = (spec.previous ? 1 : 0) | (spec.next ? 2 : 0) | (spec.reserve ? 4 : 0);
    ndis::put_le16(bytes, 30, flags);
    if (spec.reserve) {
        bytes.resize(bytes.size() + 4);
        ndis::put_le16(bytes, 36, spec.headerReserve);
        bytes[38] = spec.folderReserve;
        // The filler is not zero, so a reader that fails to skip the reserve meets bytes that
        // cannot pass for empty fields.
        bytes.resize(bytes.size() + spec.headerReserve, 0xAA);
    }
    if (spec.previous) {
        AppendName(bytes, "prev.cab");
        AppendName(bytes, "Disk 0");
    }
    if (spec.next) {
        AppendName(bytes, "next.cab");
        AppendName(bytes, "Disk 2");
    }
    bytes.resize(bytes.size() + spec.folders * (8u + spec.folderReserve), 0);
    BuiltCab cab;
    cab.fileTable = bytes.size();
    ndis::put_le32(bytes, 16, static_cast<std::uint32_t>(cab.fileTable));
    for (const CabEntry& file : spec.files) {
        const std::size_t at = bytes.size();
        // Each entry has 16 fixed bytes before its name; fields not set below stay zero.
        bytes.resize(at + 16, 0);
        ndis::put_le32(bytes, at, file.size);
        ndis::put_le16(bytes, at + 8, file.folder);
        ndis::put_le16(bytes, at + 14, file.attributes);
        AppendName(bytes, file.name);
    }
    // The total size can be written only now, after the last name.
    ndis::put_le32(bytes, 8, static_cast<std::uint32_t>(bytes.size()));
    cab.bytes = std::move(bytes);
    return cab;
}

} // namespace test
