// "Read All" of the register pages: the dump's layout, the requests it makes, a dump that fails half
// way, and the scroll position kept across dumps.
#include "EngineeringPageFixture.h"

#include "platform/framework/Edit.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "resources/BbcrTemplate131Ids.h"
#include "resources/McrTemplate132Ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
namespace bbcr_template131 = resources::bbcr_template131;
namespace mcr_template132 = resources::mcr_template132;

// Presses Read All on the baseband and MAC pages and checks both ends of the dump: the text it
// builds and the register requests behind it. GetOutput gives the text as built, while the output
// box shows it in upper case, so the two are compared through Upper. The fixture's register
// formulas make every expected line computable. Later tests dump twice on the same page, because a
// failed dump and the scroll position only mean something against an earlier one.
class RegisterDumpTest : public EngineeringPageTest {};

TEST_F(RegisterDumpTest, TheBasebandDumpHoldsSixteenLinesOfEightRegisters)
{
    OpenBbcr();
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ_ALL));

    std::vector<std::u16string> const lines = Lines(bbcr.GetOutput());
    ASSERT_THAT(lines, SizeIs(16));
    EXPECT_EQ(lines[0], u"0000:\t03 0a 11 18 1f 26 2d 34");
    EXPECT_EQ(lines[1], u"0008:\t3b 42 49 50 57 5e 65 6c");
    EXPECT_EQ(lines[15], u"0120:\t4b 52 59 60 67 6e 75 7c");
    // Lines drops a final line break, so the ending has to be checked on the raw text. The MAC
    // dump differs here: it ends without one.
    EXPECT_TRUE(bbcr.GetOutput().view().ends_with(u"7c\r\n"));
    // The box shows the dump in upper case.
    EXPECT_EQ(Text(bbcr_template131::IDC_OUTPUT).str(), Upper(bbcr.GetOutput().str()));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(RegisterDumpTest, TheBasebandDumpReadsRegistersZeroTo127InOrder)
{
    OpenBbcr();
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ_ALL));

    std::vector<RecordedRequest> const sets = Sets(ndis::OID_PRIV_BBCR);
    // Sixteen lines of eight registers make 128 reads, each with its own Set and Query; registers
    // 128 to 255 are left out of the dump.
    ASSERT_THAT(sets, SizeIs(128));
    ASSERT_THAT(Queries(ndis::OID_PRIV_BBCR), SizeIs(128));
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(sets[static_cast<std::size_t>(i)].data, (Bytes{1, static_cast<std::uint8_t>(i), 0})) << i;
}

TEST_F(RegisterDumpTest, TheMacDumpHoldsEightyLinesOfFourRegisters)
{
    OpenMcr();
    ASSERT_TRUE(Click(mcr_template132::IDC_READ_ALL));

    std::vector<std::u16string> const lines = Lines(mcr.GetOutput());
    ASSERT_THAT(lines, SizeIs(80));
    EXPECT_EQ(lines[0], u"0000: 00010000 00010004 00010008 0001000c ");
    EXPECT_EQ(lines[1], u"0010: 00010010 00010014 00010018 0001001c ");
    EXPECT_EQ(lines[79], u"04f0: 000104f0 000104f4 000104f8 000104fc ");
    EXPECT_FALSE(mcr.GetOutput().view().ends_with(u"\r\n"));
    EXPECT_EQ(Text(mcr_template132::IDC_OUTPUT).str(), Upper(mcr.GetOutput().str()));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(RegisterDumpTest, TheMacDumpReadsAddressesZeroTo4FCInStepsOfFour)
{
    OpenMcr();
    ASSERT_TRUE(Click(mcr_template132::IDC_READ_ALL));

    std::vector<RecordedRequest> const sets = Sets(ndis::OID_PRIV_MCR);
    // Eighty lines of four registers; the last address is 4 * 319 = 1276 = 0x4FC.
    ASSERT_THAT(sets, SizeIs(320));
    for (std::uint32_t i = 0; i < 320; ++i) {
        EXPECT_EQ(sets[i].data[0], 1) << i;
        EXPECT_EQ(ndis::get_le32(sets[i].data, 4), 4 * i) << i;
    }
}

// One page per case. The messages differ because the adapter reports a failed baseband read itself
// before the page does, while for a MAC read only the page speaks.
struct FailedDumpCase {
    const char* name;
    bool baseband;
    std::uint32_t oid;
    std::vector<CString> messages;
};

class FailedDumpTest : public EngineeringPageTest, public ::testing::WithParamInterface<FailedDumpCase> {
protected:
    void OpenPage() { GetParam().baseband ? OpenBbcr() : OpenMcr(); }
    int ReadAllId() const
    {
        return GetParam().baseband ? bbcr_template131::IDC_READ_ALL : mcr_template132::IDC_READ_ALL;
    }
    int OutputId() const { return GetParam().baseband ? bbcr_template131::IDC_OUTPUT : mcr_template132::IDC_OUTPUT; }
};

// The first dump shows; the second one's fiftieth read fails: the box keeps the first dump whole and the
// wait cursor has ended both times.
TEST_P(FailedDumpTest, AFailedFiftiethReadKeepsThePreviousDumpAndEndsTheWaitCursor)
{
    OpenPage();
    ASSERT_TRUE(Click(ReadAllId()));
    CString const before = Text(OutputId());
    // An empty first dump would make the comparison at the end meaningless.
    ASSERT_FALSE(before.IsEmpty());
    // Starts the count afresh, so that 50 below means the fiftieth read of the second dump and not
    // one the first dump already made.
    card->ClearRequests();
    auto const fault = card->Fail(GetParam().oid, ndis::NDIS_STATUS_FAILURE, 50, Kind::Query);

    ASSERT_TRUE(Click(ReadAllId()));

    EXPECT_TRUE(card->Fired(fault));
    // Exactly fifty queries: the dump stops at the failed read and does not go on to the remaining
    // registers.
    EXPECT_THAT(Queries(GetParam().oid), SizeIs(50));
    EXPECT_EQ(prompts.texts, GetParam().messages);
    EXPECT_EQ(Text(OutputId()), before);
    EXPECT_EQ(cursor.begins, 2);
    // Depth 0 after two begins shows that the wait cursor is also released on the path that leaves
    // the dump early.
    EXPECT_EQ(cursor.Depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FailedDumpTest,
    ::testing::Values(FailedDumpCase{"Baseband",
                                     true,
                                     ndis::OID_PRIV_BBCR,
                                     {CString(u"Failed to read configuration"), CString(u"Fail to read")}},
                      FailedDumpCase{"Mac", false, ndis::OID_PRIV_MCR, {CString(u"Fail to read")}}),
    [](const ::testing::TestParamInfo<FailedDumpCase>& tested) { return std::string(tested.param.name); });

TEST_F(RegisterDumpTest, ADumpKeepsTheScrollPositionOfTheOneBefore)
{
    OpenMcr();
    ASSERT_TRUE(Click(mcr_template132::IDC_READ_ALL));
    auto* box = static_cast<CEdit*>(mcr.GetDlgItem(mcr_template132::IDC_OUTPUT));
    box->LineScroll(30);
    int const firstLine = box->GetFirstVisibleLine();
    ASSERT_GT(firstLine, 0);

    registers->mcr[0x100] = 0xCAFEF00D;
    ASSERT_TRUE(Click(mcr_template132::IDC_READ_ALL));

    EXPECT_TRUE(Lines(mcr.GetOutput())[16].starts_with(u"0100: cafef00d "));
    EXPECT_EQ(box->GetFirstVisibleLine(), firstLine);
}

TEST_F(RegisterDumpTest, ADumpPutsTheStoredIndexAndDataBackIntoTheirBoxes)
{
    OpenBbcr();
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, u"9"));
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ));
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, u"77"));
    // Neither 77 nor ee is taken by a Read All. The boxes return to what the last Read stored:
    // index 9 and its value, 7 * 9 + 3 = 66 = 0x42. The registers read for the dump leave that
    // pair alone.
    ASSERT_TRUE(Type(bbcr_template131::IDC_DATA, u"ee"));

    ASSERT_TRUE(Click(bbcr_template131::IDC_READ_ALL));

    EXPECT_EQ(Text(bbcr_template131::IDC_INDEX), CString(u"9"));
    EXPECT_EQ(Text(bbcr_template131::IDC_DATA), CString(u"42"));
}

TEST_F(RegisterDumpTest, WithoutAnAdapterNoPageDumps)
{
    OpenMcr(false);
    ASSERT_TRUE(Click(mcr_template132::IDC_READ_ALL));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_TRUE(Text(mcr_template132::IDC_OUTPUT).IsEmpty());
    // The click returns before the wait cursor is even begun.
    EXPECT_EQ(cursor.begins, 0);
}

} // namespace
} // namespace test
