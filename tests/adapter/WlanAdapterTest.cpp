// CWlanAdapter itself: the default bodies, the channel frequency table, and the lifetime of the request
// channel that CCardAdapter owns.
#include "adapter/CCardAdapter.h"
#include "adapter/CNdisChannel.h"
#include "adapter/CWlanAdapter.h"

#include "platform/pcandis4/Transport.h"
#include "platform/win/Prompt.h"
#include "tests/support/AdapterTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- Frequency table ----------------------------------------------------------------------------------

struct FrequencyCase {
    int channel;
    // Zero stands for a channel that has no entry, whether it is a gap in the table or a number
    // outside it.
    DWORD kHz;
};

class FrequencyTable : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyTable, GivesTheCentreFrequencyOfAChannel)
{
    CWlanAdapter adapter;
    EXPECT_EQ(adapter.GetChannelFrequency(GetParam().channel), GetParam().kHz);
    // Channel n is stored at index n - 1, so channel 14 is at index 13. The guard keeps 0, -1 and
    // 257 away from the subscript; for those only the lookup function is asked.
    if (GetParam().channel >= 1 && GetParam().channel <= CWlanAdapter::CHANNEL_COUNT) {
        EXPECT_EQ(adapter.GetFrequencyTable()[static_cast<std::size_t>(GetParam().channel - 1)], GetParam().kHz);
    }
}

// Channels 1 to 13 step by 5000 kHz from 2412000, so channel 6 is 2412000 + 5 * 5000 = 2437000,
// while 14 leaves the pattern at 2484000. From 16 to 161 a listed channel is 5000000 + n * 5000,
// so 36 gives 5180000. Channels 240 to 252 count down from 256 instead: 240 gives 5000000 - 16 *
// 5000 = 4920000. The zero cases are gaps and both ends.
INSTANTIATE_TEST_SUITE_P(
    Channels, FrequencyTable,
    ::testing::Values(FrequencyCase{1, 2412000}, FrequencyCase{6, 2437000}, FrequencyCase{13, 2472000},
                      FrequencyCase{14, 2484000}, FrequencyCase{15, 0}, FrequencyCase{16, 5080000},
                      FrequencyCase{17, 0}, FrequencyCase{34, 5170000}, FrequencyCase{36, 5180000},
                      FrequencyCase{48, 5240000}, FrequencyCase{50, 0}, FrequencyCase{52, 5260000},
                      FrequencyCase{64, 5320000}, FrequencyCase{100, 5500000}, FrequencyCase{102, 0},
                      FrequencyCase{140, 5700000}, FrequencyCase{149, 5745000}, FrequencyCase{161, 5805000},
                      FrequencyCase{165, 0}, FrequencyCase{240, 4920000}, FrequencyCase{252, 4980000},
                      FrequencyCase{256, 0}, FrequencyCase{0, 0}, FrequencyCase{257, 0}, FrequencyCase{-1, 0}));

TEST(FrequencyTableContents, HoldsExactlyTheListedChannels)
{
    // The cases above are samples, so a stray or missing entry could slip past them; counting the
    // non-zero entries catches it. The total is 13 channels from 1 to 13, one each for 14 and 16,
    // then 8 + 4 + 11 + 4 + 4, which makes 46.
    CWlanAdapter adapter;
    int filled = 0;
    for (DWORD kHz : adapter.GetFrequencyTable())
        filled += kHz != 0 ? 1 : 0;
    // 13 + 14 + 16 + eight of 34..48 + four of 52..64 + eleven of 100..140 + four of 149..161 + four of 240..252
    EXPECT_EQ(filled, 46);
}

// ---- Default bodies -------------------------------------------------------------------------------------

// Presets every out-variable, calls one operation and checks that nothing was touched.
struct Outs {
    int a = -7, b = -7, c = -7, d = -7, e = -7, f = -7, g = -7, h = -7, i = -7, j = -7, k = -7, l = -7;
    WORD w = 0xBEEF;
    DWORD dw = 0xDEADBEEF;
    // The two start with different values, so swapping them would be noticed as well as
    // overwriting them.
    std::uint64_t q1 = 77, q2 = 78;
    // One array serves every operation that takes a byte block. It is filled with 0x5A rather than
    // zeros, so that an operation which clears its buffer does not pass for one that leaves it
    // alone.
    BYTE bytes[3332];
    CString text = u"untouched";
    Outs() { std::memset(bytes, 0x5A, sizeof bytes); }

    bool Untouched() const
    {
        // A newly built object supplies the fill pattern for the comparison, so the pattern is
        // written down only in the constructor. A new member needs a preset and a term here, or
        // changes to it go unseen.
        const Outs fresh;
        return a == -7 && b == -7 && c == -7 && d == -7 && e == -7 && f == -7 && g == -7 && h == -7 && i == -7 &&
            j == -7 && k == -7 && l == -7 && w == 0xBEEF && dw == 0xDEADBEEF && q1 == 77 && q2 == 78 &&
            std::memcmp(bytes, fresh.bytes, sizeof bytes) == 0 && text == CString(u"untouched");
    }
};

struct DefaultCase {
    const char* name;
    std::function<int(CWlanAdapter&, Outs&)> call;
};

class DefaultBody : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultBody, ReturnsTrueAndLeavesOutVariablesAsTheCallerSetThem)
{
    win::PromptRecorder prompts;
    CWlanAdapter adapter;
    Outs outs;
    // Success with nothing written is the contract of the default bodies: a caller must preset its
    // variables, because TRUE does not mean that a value was delivered.
    EXPECT_EQ(GetParam().call(adapter, outs), TRUE);
    EXPECT_TRUE(outs.Untouched());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// The expression is used twice, as the text of the case name and as the body of the lambda, where
// x is the adapter and o the out variables. Commas are allowed in it only because they sit inside
// the parentheses of the call; a bare comma would split the macro argument.
#define DEFAULT_CASE(expr)                                                                                             \
    DefaultCase                                                                                                        \
    {                                                                                                                  \
#expr, [](CWlanAdapter & x, [[maybe_unused]] Outs & o) { return static_cast<int>(x.expr); }                    \
    }

INSTANTIATE_TEST_SUITE_P(
    Operations, DefaultBody,
    ::testing::Values(
        DEFAULT_CASE(ReadInfoBlock(o.bytes)), DEFAULT_CASE(GetStatusWord(&o.a)), DEFAULT_CASE(ReadEepromWord19(&o.w)),
        DEFAULT_CASE(GetHardwareFlag(&o.a)), DEFAULT_CASE(GetAdapterKind(&o.a)),
        DEFAULT_CASE(GetLinkState(&o.text, &o.a)), DEFAULT_CASE(GetConnectStatus(&o.a)),
        DEFAULT_CASE(GetBssidText(&o.text)), DEFAULT_CASE(GetBssid(o.bytes)),
        DEFAULT_CASE(SetSsidText(CString(u"net"))), DEFAULT_CASE(GetSsid(&o.text)), DEFAULT_CASE(GetNetworkType(&o.a)),
        DEFAULT_CASE(SetNetworkType(1)), DEFAULT_CASE(GetDesiredRate(&o.a)), DEFAULT_CASE(GetLinkSpeedText(&o.text)),
        DEFAULT_CASE(GetSupportedRates(&o.a)), DEFAULT_CASE(SetDesiredRate(3)),
        DEFAULT_CASE(SetIbssChannel(NDIS_802_11_CONFIGURATION{}, 6, 100)), DEFAULT_CASE(GetSignalStrength(&o.a)),
        DEFAULT_CASE(GetLinkQuality(&o.a)), DEFAULT_CASE(Disassociate()), DEFAULT_CASE(SetOptionWord(1)),
        DEFAULT_CASE(SetPowerMode(1)), DEFAULT_CASE(GetPowerMode(&o.a)), DEFAULT_CASE(SetPreambleType(1)),
        DEFAULT_CASE(GetPreambleType(&o.a)), DEFAULT_CASE(SetFragThreshold(256)), DEFAULT_CASE(GetFragThreshold(&o.a)),
        DEFAULT_CASE(SetRtsThreshold(256)), DEFAULT_CASE(GetRtsThreshold(&o.a)),
        DEFAULT_CASE(SetEnvironmentCondition(1)), DEFAULT_CASE(GetEnvironmentCondition(&o.a)),
        DEFAULT_CASE(SetRxAntenna(1)), DEFAULT_CASE(GetRxAntenna(&o.a)), DEFAULT_CASE(QuerySettingWord(&o.a)),
        DEFAULT_CASE(GetBssidList(o.bytes)), DEFAULT_CASE(GetAuthMode(&o.a)), DEFAULT_CASE(SetAuthMode(1)),
        DEFAULT_CASE(IsWepEnabled(&o.a)), DEFAULT_CASE(WriteKeyBlock(CString(u"0a1b"), 2, &o.text)),
        DEFAULT_CASE(ReadKeyBlock(CString(u"0a1b"), 2, &o.text)), DEFAULT_CASE(EnableWep(TRUE)),
        DEFAULT_CASE(WriteIndexedRecord(o.bytes)), DEFAULT_CASE(ReadIndexedRecord(1, o.bytes)),
        DEFAULT_CASE(GetTrafficStatistics(&o.q1, &o.q2, &o.a, &o.b, &o.c, &o.d, &o.e)),
        DEFAULT_CASE(SendDiagCommandA()), DEFAULT_CASE(SetSettingWord(1)),
        DEFAULT_CASE(GetWlanCounters(&o.a, &o.b, &o.c, &o.d, &o.e, &o.f, &o.g, &o.h, &o.i, &o.j, &o.k, &o.l)),
        DEFAULT_CASE(GetRxErrorCounts(&o.a, &o.b, &o.c)), DEFAULT_CASE(GetDiagCounts(&o.a, &o.b, &o.c)),
        DEFAULT_CASE(ReadMCR(0x2F4, &o.dw)), DEFAULT_CASE(WriteMCR(0x2F4, &o.dw)),
        DEFAULT_CASE(SetDiagParameters(1, 2)), DEFAULT_CASE(GetEepromSize(&o.w)), DEFAULT_CASE(WriteEeprom(0x10, 0x1C)),
        DEFAULT_CASE(ReadEeprom(0x10, &o.w)), DEFAULT_CASE(WriteAuxRegister(1, 2, FALSE)),
        DEFAULT_CASE(ReadAuxRegister(1, FALSE)), DEFAULT_CASE(SendDiagCommandB()), DEFAULT_CASE(SendDiagCommandC()),
        DEFAULT_CASE(SendDiagCommandD()), DEFAULT_CASE(ReadDiagResult(o.bytes)), DEFAULT_CASE(SendDiagCommandE()),
        DEFAULT_CASE(SendDiagCommandF()), DEFAULT_CASE(SendFrameBlock(o.bytes, 4, 1, 2))),
    [](const auto& p) {
        // The text is cut at the first parenthesis, so GetLinkState(&o.text, &o.a) becomes
        // GetLinkState, which is valid as a test name. Two cases for the same operation would
        // therefore clash.
        std::string name = p.param.name;
        return name.substr(0, name.find('('));
    });

#undef DEFAULT_CASE

TEST(DefaultBodies, StartScanShowsTheDeviceTestMessage)
{
    win::PromptRecorder prompts;
    CWlanAdapter adapter;
    // StartScan is left out of the table above because it shows a message. The text is compared
    // exactly as it is spelled here.
    EXPECT_TRUE(adapter.StartScan());
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Decice Test")));
}

TEST(DefaultBodies, ABareAdapterHasNoChannel)
{
    CWlanAdapter adapter;
    adapter.NoOperation();
    EXPECT_EQ(adapter.GetNdisChannel(), nullptr);
}

// ---- The card adapter's channel ----------------------------------------------------------------------

// Counts its own destruction and notes whether it was closed first.
class CountingChannel final : public CNdisChannel {
public:
    // The results are kept in the test's own variables, because they are read after the channel
    // has been destroyed.
    CountingChannel(int& deletions, bool& closedFirst)
        : CNdisChannel(u"NOSUCH"), m_deletions(deletions), m_closedFirst(closedFirst)
    {}
    ~CountingChannel() override
    {
        ++m_deletions;
        m_closedFirst = GetAdapterHandle() == INVALID_HANDLE_VALUE && !IsOpen();
    }

private:
    int& m_deletions;
    bool& m_closedFirst;
};

TEST(CardAdapterLifetime, DestroyingTheAdapterClosesAndDeletesItsChannelOnce)
{
    pcandis4::SetDaemonSocketPath(std::string());
    int deletions = 0;
    bool closedFirst = false;
    {
        // The adapter takes ownership of the raw pointer and the test never deletes it. The inner
        // block ends the adapter's life before the counts are checked, and exactly one deletion
        // rules out both a leak and a double delete.
        CCardAdapter adapter(new CountingChannel(deletions, closedFirst));
        EXPECT_NE(adapter.GetNdisChannel(), nullptr);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(closedFirst);
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

class CardAdapterTest : public test::AdapterTest {};

TEST_F(CardAdapterTest, OpensAChannelOnItsBinding)
{
    ASSERT_NE(adapter->GetNdisChannel(), nullptr);
    EXPECT_TRUE(adapter->GetNdisChannel()->IsOpen());
}

TEST_F(CardAdapterTest, KeepsTheEmptyBodiesOfSetSsidTextAndNoOperation)
{
    // The call reports success although nothing is sent, so TRUE from SetSsidText does not mean
    // that the card has the name.
    EXPECT_TRUE(adapter->SetSsidText(CString(u"home")));
    adapter->NoOperation();
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(CardAdapterTest, WithoutAChannelEveryRequestFails)
{
    // The cast selects the constructor that takes a channel, since an adapter can also be built
    // from a binding name.
    CCardAdapter orphan(static_cast<CNdisChannel*>(nullptr));
    int status = 5;
    EXPECT_FALSE(orphan.GetConnectStatus(&status));
    EXPECT_EQ(status, 5);
    EXPECT_FALSE(orphan.SetDesiredRate(0));
    // The rate must not be stored when the card has not accepted it, or the saved setting would
    // disagree with the card.
    EXPECT_FALSE(StoredText(u"Rate").has_value());
}

} // namespace
