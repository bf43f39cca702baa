/*
 * Lists the files of a cabinet in one pass over its tables. Cabinet first settles how many bytes
 * count, and all later reads work on that span. One Cursor then walks from the fixed header past
 * the optional fields and the folder table, which shows where the file table may begin, and a
 * second Cursor reads the file entries. A fault is thrown as Fault from any depth and becomes a
 * base::Error in ReadCabFileList.
 */
#include "tools/ceappmgr/CabFileList.h"

#include "platform/ndis/ByteOrder.h"
#include "platform/win/CodePage.h"

namespace ceappmgr {

namespace {

using ndis::fits;
using ndis::get_le16;
using ndis::get_le32;

// Header flags.
constexpr std::uint16_t kPreviousCabinet = 0x0001;
constexpr std::uint16_t kNextCabinet = 0x0002;
constexpr std::uint16_t kReservePresent = 0x0004;
// A file whose folder index is one of these continues from or into another cabinet of a set.
constexpr std::uint16_t kFirstContinuedFolder = 0xFFFD;
// File attribute: the name is UTF-8 rather than the desktop's 8-bit code page.
constexpr std::uint16_t kNameIsUtf8 = 0x80;

constexpr std::size_t kFolderEntryBytes = 8;
constexpr std::size_t kFileEntryBytes = 16;

// Internal to this reader: thrown by the helpers and caught in ReadCabFileList, so callers see a
// base::Error instead.
struct Fault {
    std::string message;
};

// Reads forward through the cabinet; every read stays inside the size the header gives.
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> bytes, std::size_t offset) : m_bytes(bytes), m_offset(offset) {}

    // The text in what completes the message, so a fault tells which part of the cabinet was cut
    // off.
    void Need(std::size_t width, const char* what) const
    {
        if (!fits(m_bytes, m_offset, width))
            throw Fault{std::string("the cabinet ends inside ") + what};
    }
    void Skip(std::size_t width, const char* what)
    {
        // The check comes before the move, so a width taken from the file cannot carry the offset
        // past the end.
        Need(width, what);
        m_offset += width;
    }
    // A null-terminated name of 1 to kMaxCabName bytes.
    std::span<const std::uint8_t> Name(const char* what)
    {
        if (m_offset >= m_bytes.size())
            throw Fault{std::string("the cabinet ends before ") + what};
        std::size_t end = m_offset;
        while (end < m_bytes.size() && m_bytes[end] != 0) {
            // Reached only when the byte after 255 name bytes is not null: a name of exactly 255
            // bytes passes, one of 256 is refused.
            if (end - m_offset == kMaxCabName)
                throw Fault{std::string(what) + " is longer than 255 bytes"};
            ++end;
        }
        if (end == m_bytes.size())
            throw Fault{std::string(what) + " runs past the end of the cabinet"};
        // An empty name comes back as an empty span, not as a fault; FileEntry refuses it for
        // files. The offset then moves past the null byte to whatever follows the name.
        const auto name = m_bytes.subspan(m_offset, end - m_offset);
        m_offset = end + 1;
        return name;
    }
    std::size_t Offset() const { return m_offset; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset;
};

std::string NameText(std::span<const std::uint8_t> name, std::uint16_t attributes)
{
    // A name marked as UTF-8 is copied byte for byte; any other is converted from Windows-1252, so
    // both kinds end up in the same encoding.
    if (attributes & kNameIsUtf8)
        return std::string(name.begin(), name.end());
    return win::Cp1252ToUtf16(name).ToUtf8();
}

// The size the header gives, after checking it against the bytes there are.
std::span<const std::uint8_t> Cabinet(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > kMaxCabBytes)
        throw Fault{"the file is larger than 64 MB"};
    if (bytes.size() < kCabHeaderBytes)
        throw Fault{"the file is too short for a cabinet header"};
    if (bytes[0] != 'M' || bytes[1] != 'S' || bytes[2] != 'C' || bytes[3] != 'F')
        throw Fault{"not a cabinet file (no MSCF signature)"};
    const std::uint32_t size = get_le32(bytes, 8);
    if (size < kCabHeaderBytes)
        throw Fault{"the header gives a cabinet size smaller than the header"};
    if (size > bytes.size())
        throw Fault{"the cabinet is truncated: the header gives " + std::to_string(size) + " bytes, the file has " +
                    std::to_string(bytes.size())};
    // Bytes after the size the header gives are cut off here, so a table that runs on into them
    // counts as running past the end.
    return bytes.first(size);
}

// Skips the optional reserve and the names of the neighbouring cabinets; returns the size of each
// folder entry's reserve.
std::size_t SkipOptionalHeader(Cursor& cursor, std::span<const std::uint8_t> cabinet, std::uint16_t flags)
{
    // The optional parts have to be passed in this order, reserve, previous cabinet, next cabinet,
    // as each begins where the one before it ends.
    std::size_t folderReserve = 0;
    if (flags & kReservePresent) {
        cursor.Need(4, "the reserve sizes");
        const std::size_t headerReserve = get_le16(cabinet, cursor.Offset());
        // Four bytes hold the sizes: two for the header reserve, one for the reserve of each
        // folder entry, and a last one that is passed over because it concerns the data blocks.
        folderReserve = cabinet[cursor.Offset() + 2];
        cursor.Skip(4, "the reserve sizes");
        cursor.Skip(headerReserve, "the header reserve");
    }
    if (flags & kPreviousCabinet) {
        cursor.Name("the previous cabinet's name");
        cursor.Name("the previous disk's name");
    }
    if (flags & kNextCabinet) {
        cursor.Name("the next cabinet's name");
        cursor.Name("the next disk's name");
    }
    return folderReserve;
}

CabFile FileEntry(Cursor& cursor, std::span<const std::uint8_t> cabinet, unsigned folders)
{
    // The start of the entry is kept because Skip moves the cursor to the name. Skipping first
    // also proves that all 16 bytes are there before the fields are read.
    const std::size_t at = cursor.Offset();
    cursor.Skip(kFileEntryBytes, "the file table");
    CabFile file;
    file.size = get_le32(cabinet, at);
    file.folder = get_le16(cabinet, at + 8);
    const std::uint16_t attributes = get_le16(cabinet, at + 14);
    // With 2 folders the indexes 0 and 1 pass and 2 is refused. The values from 0xFFFD up pass as
    // markers for continued files and are stored unchanged, so CabFile::folder is not always an
    // index into this cabinet's folders.
    if (file.folder >= folders && file.folder < kFirstContinuedFolder)
        throw Fault{"a file names folder " + std::to_string(file.folder) + " of " + std::to_string(folders)};
    const auto name = cursor.Name("a file name");
    if (name.empty())
        throw Fault{"a file without a name"};
    file.name = NameText(name, attributes);
    return file;
}

CabListing Read(std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> cabinet = Cabinet(bytes);
    CabListing listing;
    // The fixed offsets up to 31 can be read without a Cursor because Cabinet has refused anything
    // shorter than the 36-byte header.
    listing.versionMinor = cabinet[24];
    listing.versionMajor = cabinet[25];
    if (listing.versionMajor != 1)
        throw Fault{"cabinet format version " + std::to_string(listing.versionMajor) + " is not 1"};
    listing.folders = get_le16(cabinet, 26);
    const unsigned files = get_le16(cabinet, 28);
    const std::uint16_t flags = get_le16(cabinet, 30);
    if (listing.folders == 0 || files == 0)
        throw Fault{"the cabinet holds no files"};
    Cursor header(cabinet, kCabHeaderBytes);
    const std::size_t folderReserve = SkipOptionalHeader(header, cabinet, flags);
    // Each folder entry carries its own reserve: 2 folders with a reserve of 4 bytes take 2 * (8 +
    // 4) = 24 bytes.
    header.Skip(listing.folders * (kFolderEntryBytes + folderReserve), "the folder table");
    const std::uint32_t fileTable = get_le32(cabinet, 16);
    // A gap between the folder table and the file table is accepted; only a file table that begins
    // before the end of the folder table is refused.
    if (fileTable < header.Offset())
        throw Fault{"the file table overlaps the header"};
    Cursor table(cabinet, fileTable);
    // The list grows by one entry at a time, after that entry has been read, so a large count in a
    // short cabinet ends in a fault instead of a large allocation.
    for (unsigned i = 0; i < files; ++i)
        listing.files.push_back(FileEntry(table, cabinet, listing.folders));
    return listing;
}

} // namespace

base::Result<CabListing> ReadCabFileList(std::span<const std::uint8_t> bytes)
{
    // Only Fault is turned into an error; other exceptions, such as a failed allocation, pass
    // through to the caller.
    try {
        return Read(bytes);
    } catch (const Fault& fault) {
        return base::Error::Plain(fault.message);
    }
}

} // namespace ceappmgr
