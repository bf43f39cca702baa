/*
 * Tests ReadCabFileList on cabinets from the corpus folder and on ones built in memory. The damage
 * cases each start from a fresh default cabinet, alter or rebuild it, and expect a refusal whose
 * message contains a given fragment. The fragment matters as much as the refusal: it shows that
 * the intended check fired and not another one, which is why some cases also repair the fields
 * that a different check looks at.
 */
#include "tools/ceappmgr/CabFileList.h"
#include "tests/tools/ceappmgr/CabBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ceappmgr::CabFile;

std::vector<std::uint8_t> ReadCorpusFile(const std::string& name)
{
    // A file that cannot be opened gives no bytes, so the test then fails at its ASSERT, which
    // names the file.
    std::ifstream in(std::string(CEAPPMGR_CORPUS_DIR) + "/cab/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CabFileListTest, ListsTheFilesOfCabinetsMadeByTheCabinetTool)
{
    for (const char* name : {"gcab.cab", "gcab-zip.cab"}) {
        const base::Result<ceappmgr::CabListing> cab = ceappmgr::ReadCabFileList(ReadCorpusFile(name));
        ASSERT_TRUE(cab.ok()) << name << ": " << cab.error().Message();
        EXPECT_EQ(cab.value().versionMajor, 1u);
        EXPECT_THAT(cab.value().files, ElementsAre(CabFile{"a.inf", 17, 0}, CabFile{"README.txt", 8, 0})) << name;
    }
}

TEST(CabFileListTest, SkipsTheReserveAndTheNeighbourNamesOfACabinetSet)
{
    test::CabSpec spec;
    // The reserves and neighbour names put variable-length data ahead of the tables, and the
    // folder reserve widens each folder entry. Two folders are used so that a wrong entry width
    // would show.
    spec.reserve = true;
    spec.headerReserve = 20;
    spec.folderReserve = 4;
    spec.previous = spec.next = true;
    spec.folders = 2;
    // In the cabinet format 0xFFFD marks a file continued from the previous cabinet; it is not an
    // index, so it is accepted with only two folders. In the last name the single byte 0xEF is
    // U+00EF, which becomes C3 AF in UTF-8.
    spec.files = {{"one", 1, 0},
                  {"two", 2, 1},
                  {"continued", 3, 0xFFFD},
                  {"caf\xC3\xA9", 4, 0, 0xA0},
                  {"na\xEFve", 5, 0}};
    const base::Result<ceappmgr::CabListing> cab = ceappmgr::ReadCabFileList(test::BuildCab(spec).bytes);
    ASSERT_TRUE(cab.ok()) << cab.error().Message();
    EXPECT_EQ(cab.value().folders, 2u);
    EXPECT_THAT(cab.value().files,
                ElementsAre(CabFile{"one", 1, 0}, CabFile{"two", 2, 1}, CabFile{"continued", 3, 0xFFFD},
                            CabFile{"caf\xC3\xA9", 4, 0},    // flagged UTF-8: kept
                            CabFile{"na\xC3\xAFve", 5, 0})); // the 8-bit code page: converted
}

struct Damage {
    const char* what;
    std::function<void(test::BuiltCab&)> apply;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup; otherwise it would print a Damage as raw
// bytes.
void PrintTo(const Damage& c, std::ostream* out)
{
    *out << ::testing::PrintToString(std::string(c.what).substr(0, 60));
}

class DamagedCabTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCabTest, IsRefusedWithAClearMessage)
{
    test::BuiltCab cab = test::BuildCab({});
    GetParam().apply(cab);
    const base::Result<ceappmgr::CabListing> result = ceappmgr::ReadCabFileList(cab.bytes);
    EXPECT_FALSE(result.ok()) << GetParam().what;
    EXPECT_THAT(result.error().Message(), HasSubstr(GetParam().message)) << GetParam().what;
}

// Offset 8 holds the cabinet's own record of its size. Shortening the bytes without updating it is
// the "truncated" case, so cases aimed at a later check call this after resizing.
void SetSize(test::BuiltCab& cab, std::size_t size)
{
    ndis::put_le32(cab.bytes, 8, static_cast<std::uint32_t>(size));
}

test::BuiltCab Built(const test::CabSpec& spec)
{
    return test::BuildCab(spec);
}

// Header offsets used below: 8 cabinet size, 16 file table position, 25 major version, 26 folder
// count, 28 file count. The fixed header is 36 bytes, so a stored size of 20 is too small. Within
// a file entry, the folder index is at 8 and the name at 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCabTest,
    ::testing::Values(
        Damage{"short", [](test::BuiltCab& c) { c.bytes.resize(20); }, "too short"},
        Damage{"signature", [](test::BuiltCab& c) { c.bytes[0] = 'X'; }, "MSCF"},
        Damage{"truncated", [](test::BuiltCab& c) { c.bytes.resize(c.bytes.size() - 3); }, "truncated"},
        Damage{"tiny size", [](test::BuiltCab& c) { SetSize(c, 20); }, "smaller than the header"},
        Damage{"version", [](test::BuiltCab& c) { c.bytes[25] = 2; }, "version 2"},
        Damage{"no files", [](test::BuiltCab& c) { ndis::put_le16(c.bytes, 28, 0); }, "no files"},
        Damage{"no folders", [](test::BuiltCab& c) { ndis::put_le16(c.bytes, 26, 0); }, "no files"},
        Damage{"more files than listed", [](test::BuiltCab& c) { ndis::put_le16(c.bytes, 28, 3); }, "file table"},
        Damage{"file table past the end", [](test::BuiltCab& c) { ndis::put_le32(c.bytes, 16, 0xFFFFFFF0u); },
               "file table"},
        Damage{"file table in the header", [](test::BuiltCab& c) { ndis::put_le32(c.bytes, 16, 10); }, "overlaps"},
        Damage{"folder table past the end", [](test::BuiltCab& c) { ndis::put_le16(c.bytes, 26, 0xFFFF); },
               "folder table"},
        Damage{"folder out of range", [](test::BuiltCab& c) { ndis::put_le16(c.bytes, c.fileTable + 8, 7); },
               "folder 7 of 1"},
        Damage{"unterminated name",
               [](test::BuiltCab& c) {
                   // The last byte is the final name's null. The stored size shrinks with it, so
                   // the name check answers and not the truncation check.
                   c.bytes.pop_back();
                   SetSize(c, c.bytes.size());
               },
               "runs past the end"},
        Damage{"empty name", [](test::BuiltCab& c) { c.bytes[c.fileTable + 16] = 0; }, "without a name"},
        Damage{"long name",
               [](test::BuiltCab& c) {
                   // A longer name moves everything after it, so the cabinet is rebuilt whole,
                   // which also keeps fileTable in step with the bytes.
                   c = Built({{{std::string(300, 'n'), 1}}});
               },
               "longer than 255"},
        Damage{"header reserve past the end",
               [](test::BuiltCab& c) {
                   test::CabSpec spec;
                   spec.reserve = true;
                   spec.headerReserve = 8;
                   c = Built(spec);
                   // The field at 36 exists only when the cabinet has a reserve, hence the real
                   // one of 8 bytes first; 60000 then reaches far beyond the end.
                   ndis::put_le16(c.bytes, 36, 60000);
               },
               "header reserve"},
        Damage{"neighbour name unterminated",
               [](test::BuiltCab& c) {
                   test::CabSpec spec;
                   spec.next = true;
                   spec.files = {};
                   c = Built(spec);
                   // A count of zero has a refusal of its own, so one file is claimed.
                   ndis::put_le16(c.bytes, 28, 1);
                   // With no reserve the neighbour's name starts right after the 36-byte header;
                   // keeping five bytes of it cuts off its null.
                   c.bytes.resize(36 + 5);
                   SetSize(c, c.bytes.size());
               },
               "next cabinet's name"}));

TEST(CabFileListTest, RefusesAFileLargerThanItsBound)
{
    // One byte over the bound, and all zeros: the signature is wrong too, so the message shows
    // that size is checked first.
    std::vector<std::uint8_t> bytes(ceappmgr::kMaxCabBytes + 1, 0);
    EXPECT_THAT(ceappmgr::ReadCabFileList(bytes).error().Message(), HasSubstr("larger than 64 MB"));
}

} // namespace
