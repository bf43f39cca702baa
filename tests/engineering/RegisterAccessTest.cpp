// "Read" and "Set" of the register pages: how the boxes are read, what reaches the card, what shows.
#include "EngineeringPageFixture.h"

#include "platform/framework/DataExchange.h"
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

// Drives the Read and Set buttons of the baseband and MAC pages through typed text and clicks,
// then checks three things: the bytes that reached the card, the text left in the boxes and the
// messages shown. Each test opens its page first, since typing and clicking act on the page on
// show. A read travels as a Set request that names the register and a Query that fetches its
// value, while a write is a single Set. Failures are injected on the scripted card before the
// click that should meet them.
class RegisterAccessTest : public EngineeringPageTest {};

// The typed index paired with the register that must be reached, so that wrapped indexes can be
// told from plain ones.
struct BasebandReadCase {
    const char16_t* index;
    std::uint8_t reads;
};

class BasebandReadTest : public EngineeringPageTest, public ::testing::WithParamInterface<BasebandReadCase> {};

// The index is decimal and only its low 8 bits reach the card.
TEST_P(BasebandReadTest, ReadsTheRegisterAtTheDecimalIndexAndShowsTwoHexDigits)
{
    OpenBbcr();
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, GetParam().index));
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ));

    ASSERT_THAT(Sets(ndis::OID_PRIV_BBCR), SizeIs(1));
    // The leading 1 asks for a read and the last byte, the data, stays 0. A write has 0 in front
    // instead, as in the Set cases below.
    EXPECT_EQ(Sets(ndis::OID_PRIV_BBCR)[0].data, (Bytes{1, GetParam().reads, 0}));
    // The expected text comes from the fixture's formula: index 300 reaches register 44, which
    // holds (7 * 44 + 3) mod 256 = 55, shown as "37".
    EXPECT_EQ(Text(bbcr_template131::IDC_DATA), FormatString(u"%02x", InitialBbcr(GetParam().reads)));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// An index outside 0 to 255 wraps without a message: 256 becomes 0, 300 becomes 300 - 256 = 44 and
// -1 becomes 255.
INSTANTIATE_TEST_SUITE_P(Indexes, BasebandReadTest,
                         ::testing::Values(BasebandReadCase{u"10", 10}, BasebandReadCase{u"0", 0},
                                           BasebandReadCase{u"127", 127}, BasebandReadCase{u"256", 0},
                                           BasebandReadCase{u"300", 44}, BasebandReadCase{u"-1", 255}));

// The sent bytes are the whole request: 0 for a write, the register index, then the data byte.
struct SetCase {
    const char16_t* index;
    const char16_t* data;
    Bytes sent;
};

class BasebandSetTest : public EngineeringPageTest, public ::testing::WithParamInterface<SetCase> {};

// The data is hexadecimal and only its low 8 bits are written.
TEST_P(BasebandSetTest, WritesTheLowByteOfTheHexData)
{
    OpenBbcr();
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, GetParam().index));
    ASSERT_TRUE(Type(bbcr_template131::IDC_DATA, GetParam().data));
    ASSERT_TRUE(Click(bbcr_template131::IDC_SET));

    // Counts requests of every kind, so a write that read the register back afterwards would fail
    // here.
    EXPECT_THAT(card->Requests(), SizeIs(1));
    ASSERT_THAT(Sets(ndis::OID_PRIV_BBCR), SizeIs(1));
    EXPECT_EQ(Sets(ndis::OID_PRIV_BBCR)[0].data, GetParam().sent);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// Parsing skips leading blanks and an "0x" and stops at the first character that is no hex digit,
// so "  7Fzz" gives 0x7F. Text without leading digits, or none at all, writes 0 and raises no
// message, unlike a bad index.
INSTANTIATE_TEST_SUITE_P(Data, BasebandSetTest,
                         ::testing::Values(SetCase{u"5", u"1ff", {0, 5, 0xFF}}, SetCase{u"5", u"0x1A", {0, 5, 0x1A}},
                                           SetCase{u"12", u"3c", {0, 12, 0x3C}},
                                           SetCase{u"12", u"  7Fzz", {0, 12, 0x7F}}, SetCase{u"12", u"xyz", {0, 12, 0}},
                                           SetCase{u"12", u"", {0, 12, 0}}));

TEST_F(RegisterAccessTest, ABasebandIndexThatIsNoNumberIsRefusedAndTheLastOneReadAgain)
{
    OpenBbcr();
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, u"5"));
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ));
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, u"abc"));
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ));

    // The refused text leaves the stored index at 5, and the read goes ahead with it, hence one
    // message but two Set requests.
    EXPECT_THAT(prompts.texts, ElementsAre(CString(fw::kIntegerMessage)));
    std::vector<RecordedRequest> const sets = Sets(ndis::OID_PRIV_BBCR);
    ASSERT_THAT(sets, SizeIs(2));
    EXPECT_EQ(sets[1].data, (Bytes{1, 5, 0}));
    EXPECT_EQ(Text(bbcr_template131::IDC_DATA), FormatString(u"%02x", InitialBbcr(5)));
}

TEST_F(RegisterAccessTest, AFailedBasebandReadChangesNothingAndSaysSoAfterTheAdapter)
{
    OpenBbcr();
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, u"4"));
    // Text that no read could produce, so the last check can tell an untouched box from a
    // rewritten one.
    ASSERT_TRUE(Type(bbcr_template131::IDC_DATA, u"zz"));
    // Only the Query fails; the Set that names the register is let through, so the fault hits the
    // fetching half of the read.
    auto const fault = card->Fail(ndis::OID_PRIV_BBCR, ndis::NDIS_STATUS_FAILURE, 1, Kind::Query);

    ASSERT_TRUE(Click(bbcr_template131::IDC_READ));

    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Failed to read configuration"), CString(u"Fail to read")));
    EXPECT_EQ(Text(bbcr_template131::IDC_DATA), CString(u"zz"));
}

TEST_F(RegisterAccessTest, AFailedBasebandWriteIsReportedByTheAdapterAlone)
{
    OpenBbcr();
    auto const fault = card->Fail(ndis::OID_PRIV_BBCR);
    // Nothing was typed, and the single message expected below shows that the boxes are accepted
    // as they stand when the page opens.
    ASSERT_TRUE(Click(bbcr_template131::IDC_SET));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Failed to set configuration")));
}

struct MacReadCase {
    const char16_t* address;
    std::uint32_t reads;
};

class MacReadTest : public EngineeringPageTest, public ::testing::WithParamInterface<MacReadCase> {};

// The address is hexadecimal; an empty box or one without a number is address 0.
TEST_P(MacReadTest, ReadsTheRegisterAtTheHexAddressAndShowsEightHexDigits)
{
    OpenMcr();
    ASSERT_TRUE(Type(mcr_template132::IDC_ADDRESS, GetParam().address));
    ASSERT_TRUE(Click(mcr_template132::IDC_READ));

    ASSERT_THAT(Sets(ndis::OID_PRIV_MCR), SizeIs(1));
    // The address is a little-endian 32-bit value at byte 4 of the request; the MAC write test
    // below spells out all twelve bytes.
    EXPECT_EQ(ndis::get_le32(Sets(ndis::OID_PRIV_MCR)[0].data, 4), GetParam().reads);
    // Address 0x2F4 holds 0x10000 + 0x2F4, so the box must read "000102f4".
    EXPECT_EQ(Text(mcr_template132::IDC_DATA), FormatString(u"%08x", InitialMcr(GetParam().reads)));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Addresses, MacReadTest,
                         ::testing::Values(MacReadCase{u"10", 0x10}, MacReadCase{u"", 0}, MacReadCase{u"2f4", 0x2F4},
                                           MacReadCase{u"0x2F4", 0x2F4}, MacReadCase{u" 4fc", 0x4FC},
                                           MacReadCase{u"abc", 0xABC}, MacReadCase{u"zz", 0}));

TEST_F(RegisterAccessTest, AMacSetWritesAllThirtyTwoBitsOfTheHexData)
{
    OpenMcr();
    ASSERT_TRUE(Type(mcr_template132::IDC_ADDRESS, u"2f4"));
    ASSERT_TRUE(Type(mcr_template132::IDC_DATA, u"ffffffff"));
    ASSERT_TRUE(Click(mcr_template132::IDC_SET));

    ASSERT_THAT(card->Requests(), SizeIs(1));
    // Byte 0 is 0 for a write, the address 0x2F4 follows at byte 4 as F4 02 00 00, and the data
    // fills bytes 8 to 11.
    EXPECT_EQ(Sets(ndis::OID_PRIV_MCR)[0].data, (Bytes{0, 0, 0, 0, 0xF4, 0x02, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(RegisterAccessTest, AFailedMacReadSaysSoAndAFailedWriteSaysNothing)
{
    OpenMcr();
    ASSERT_TRUE(Type(mcr_template132::IDC_DATA, u"1234"));
    auto const readFault = card->Fail(ndis::OID_PRIV_MCR, ndis::NDIS_STATUS_FAILURE, 1, Kind::Query);
    ASSERT_TRUE(Click(mcr_template132::IDC_READ));
    EXPECT_TRUE(card->Fired(readFault));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Fail to read")));
    EXPECT_EQ(Text(mcr_template132::IDC_DATA), CString(u"1234"));

    // The count takes in requests already made: the failed read sent the first Set of this OID to
    // name its register, so the write is the second.
    auto const writeFault = card->Fail(ndis::OID_PRIV_MCR, ndis::NDIS_STATUS_FAILURE, 2, Kind::Set);
    ASSERT_TRUE(Click(mcr_template132::IDC_SET));
    EXPECT_TRUE(card->Fired(writeFault));
    // Still the one message from the read, so the failed write added none.
    EXPECT_THAT(prompts.texts, SizeIs(1));
}

TEST_F(RegisterAccessTest, WithoutAnAdapterReadAndSetOnlyTakeTheBoxes)
{
    OpenBbcr(false);
    ASSERT_TRUE(Type(bbcr_template131::IDC_INDEX, u"abc"));
    ASSERT_TRUE(Click(bbcr_template131::IDC_READ));
    ASSERT_TRUE(Click(bbcr_template131::IDC_SET));
    EXPECT_THAT(card->Requests(), IsEmpty());
    // One message for each click: the index is parsed before the missing adapter matters.
    EXPECT_THAT(prompts.texts, ElementsAre(CString(fw::kIntegerMessage), CString(fw::kIntegerMessage)));
}

} // namespace
} // namespace test
