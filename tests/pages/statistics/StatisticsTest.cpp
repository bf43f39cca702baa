// The Statistics page over a scripted card on the virtual clock: baseline, polling while active, the
// throughput arithmetic and "Reset".
#include "pages/CStatistics.h"

#include "platform/framework/Automation.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/Oids.h"
#include "resources/AboutTemplate129Ids.h"
#include "resources/Resources.h"
#include "resources/StatisticsTemplate134Ids.h"
#include "tests/support/AdapterTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Bytes;
using namespace resources::statistics_template134;

// ---- The throughput arithmetic ---------------------------------------------------------------------

struct ThroughputCase {
    std::uint64_t previous;
    std::uint64_t current;
    const char16_t* text;
};

class ThroughputTextTest : public ::testing::TestWithParam<ThroughputCase> {};

TEST_P(ThroughputTextTest, BytesOfOnePeriodAsKilobitsPerSecond)
{
    EXPECT_EQ(CStatistics::ThroughputText(GetParam().previous, GetParam().current), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Totals, ThroughputTextTest,
                         ::testing::Values(ThroughputCase{0, 300000, u"  800.00"},
                                           ThroughputCase{1000, 1000, u"    0.00"}, ThroughputCase{0, 3, u"    0.01"},
                                           ThroughputCase{5000, 5375, u"    1.00"},
                                           // Single precision shows in the last digit of a large figure.
                                           ThroughputCase{0, 3000000000ULL, u"8000000.50"},
                                           ThroughputCase{0, 1, u"    0.00"}, ThroughputCase{0, 1000001, u" 2666.67"},
                                           // The driver started its byte counters again.
                                           ThroughputCase{1000000, 1000, u"    0.00"},
                                           ThroughputCase{UINT64_MAX, 0, u"    0.00"}));

// ---- The page ---------------------------------------------------------------------------------------

// What the scripted card reports: byte totals and frame counters.
struct Traffic {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint32_t txOk = 0;
    std::uint32_t txErrors = 0;
    std::uint32_t rxOk = 0;
    std::uint32_t rxErrors = 0;
    std::uint32_t rxGood = 0;
};

Bytes Le64(std::uint64_t value)
{
    Bytes bytes(8, 0);
    ndis::put_le64(bytes, 0, value);
    return bytes;
}

class StatisticsPageTest : public test::AdapterTest {
protected:
    StatisticsPageTest()
    {
        resources::RegisterAll();
        page.Attach(adapter.get(), nullptr);
        sheet.AddPage(&other);
        sheet.AddPage(&page);
        Report(Traffic{});
    }

    void Report(const Traffic& t)
    {
        card->Answer(ndis::OID_PRIV_BYTES_SENT, Le64(t.bytesSent));
        card->Answer(ndis::OID_PRIV_BYTES_RECEIVED, Le64(t.bytesReceived));
        card->AnswerWord(ndis::OID_GEN_XMIT_OK, t.txOk);
        card->AnswerWord(ndis::OID_GEN_XMIT_ERROR, t.txErrors);
        card->AnswerWord(ndis::OID_GEN_RCV_OK, t.rxOk);
        card->AnswerWord(ndis::OID_GEN_RCV_ERROR, t.rxErrors);
        card->Answer(ndis::OID_PRIV_STATISTICS, Bytes(ndis::STATISTICS_LENGTH, 0));
        Bytes counts(16, 0);
        ndis::put_le32(counts, 4, t.rxGood);
        card->Answer(ndis::OID_PRIV_RX_ERROR_COUNTS, counts);
    }

    // The sheet opens on the other page, so the page's window is made by the first turn to it.
    void Open() { ASSERT_TRUE(sheet.Create()); }
    void ShowPage() { ASSERT_TRUE(fw::automation::SelectTab(&sheet, 1)); }
    void Leave() { ASSERT_TRUE(fw::automation::SelectTab(&sheet, 0)); }

    CString Text(int id) { return fw::automation::Control(&page, id).text; }
    std::vector<CString> Counters()
    {
        return {Text(IDC_TX_SUCCESS), Text(IDC_TX_ERROR), Text(IDC_RX_SUCCESS), Text(IDC_RX_CRC_ERROR),
                Text(IDC_RX_CRC_SUCCESS)};
    }
    std::size_t ByteQueries() { return card->Requests(ndis::OID_PRIV_BYTES_SENT).size(); }

    fw::VirtualLoop loop;
    CStatistics page;
    CPropertyPage other{resources::about_template129::IDD_ABOUT};
    CPropertySheet sheet;
};

// The page's window, and with it the baseline, is made on the first turn to the page.
TEST_F(StatisticsPageTest, CountersCountFromTheBaselineTakenAtInitialisation)
{
    Report({1000, 2000, 100, 5, 300, 7, 290});
    Open();
    ShowPage();
    EXPECT_THAT(Counters(), ElementsAre(u"0", u"0", u"0", u"0", u"0"));
    Leave();
    Report({4000, 2000, 150, 6, 400, 9, 380});
    ShowPage();
    EXPECT_THAT(Counters(), ElementsAre(u"50", u"1", u"100", u"2", u"90"));
    // Activation computes no throughput.
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"0.00");
    EXPECT_EQ(Text(IDC_RX_THROUGHPUT), u"0.00");
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(StatisticsPageTest, PollingStepShowsTheThroughputOfItsThreeSeconds)
{
    Open();
    Report({10000, 20000, 0, 0, 0, 0, 0});
    ShowPage();
    Report({310000, 20000, 12, 0, 30, 0, 30});
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"  800.00");
    EXPECT_EQ(Text(IDC_RX_THROUGHPUT), u"    0.00");
    EXPECT_THAT(Counters(), ElementsAre(u"12", u"0", u"30", u"0", u"30"));
}

TEST_F(StatisticsPageTest, PollsEveryThreeSecondsOnlyWhileTheActivePage)
{
    Open();
    ShowPage();
    const std::size_t atActivation = ByteQueries();
    loop.Advance(2999);
    EXPECT_EQ(ByteQueries(), atActivation);
    loop.Advance(1);
    EXPECT_EQ(ByteQueries(), atActivation + 1);
    loop.Advance(6000);
    EXPECT_EQ(ByteQueries(), atActivation + 3);

    Leave();
    loop.Advance(30000);
    EXPECT_EQ(ByteQueries(), atActivation + 3);
}

// On return the counters jump to their present values and the first throughput covers the time since.
TEST_F(StatisticsPageTest, ReturningKeepsTheBaselineAndStartsTheThroughputAnew)
{
    Report({0, 0, 10, 0, 0, 0, 0});
    Open();
    ShowPage();
    Leave();
    Report({900000, 0, 70, 0, 0, 0, 0});
    loop.Advance(60000);
    ShowPage();
    EXPECT_EQ(Text(IDC_TX_SUCCESS), u"60");
    Report({1200000, 0, 80, 0, 0, 0, 0});
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"  800.00");
    EXPECT_EQ(Text(IDC_TX_SUCCESS), u"70");
}

TEST_F(StatisticsPageTest, ResetTakesANewBaselineAndClearsTheThroughput)
{
    Open();
    ShowPage();
    Report({300000, 600000, 40, 2, 80, 3, 77});
    loop.Advance(3000);
    ASSERT_EQ(Text(IDC_TX_THROUGHPUT), u"  800.00");

    ASSERT_TRUE(fw::automation::Click(&page, IDC_RESET));
    EXPECT_THAT(Counters(), ElementsAre(u"0", u"0", u"0", u"0", u"0"));
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"0.00");
    EXPECT_EQ(Text(IDC_RX_THROUGHPUT), u"0.00");

    Report({300000, 600000, 45, 2, 90, 4, 86});
    loop.Advance(3000);
    EXPECT_THAT(Counters(), ElementsAre(u"5", u"0", u"10", u"1", u"9"));
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"    0.00");
    EXPECT_EQ(Text(IDC_RX_THROUGHPUT), u"    0.00");
}

// The frame counters show the 32-bit wrapped difference; the throughput of the step shows no traffic.
TEST_F(StatisticsPageTest, DriverCounterRestartWrapsTheCountersAndZeroesTheThroughput)
{
    Report({5000000, 8000000, 100, 0, 200, 0, 0});
    Open();
    ShowPage();
    Report({1000, 2000, 3, 0, 200, 0, 0});
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_TX_SUCCESS), u"4294967199");
    EXPECT_EQ(Text(IDC_RX_SUCCESS), u"0");
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"    0.00");
    EXPECT_EQ(Text(IDC_RX_THROUGHPUT), u"    0.00");

    // Counting on from the restarted totals.
    Report({301000, 2000, 4, 0, 200, 0, 0});
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_TX_THROUGHPUT), u"  800.00");
    Leave();
    EXPECT_EQ(Text(IDC_TX_SUCCESS), u"4294967200");
}

TEST_F(StatisticsPageTest, FailedQueryIsNotReported)
{
    Open();
    ShowPage();
    const auto fault = card->Fail(ndis::OID_PRIV_BYTES_SENT, ndis::NDIS_STATUS_FAILURE,
                                  static_cast<int>(ByteQueries()) + 1);
    loop.Advance(3000);
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(StatisticsPageTest, TemplateHidesOnlyTheCrcSuccessBox)
{
    Open();
    ShowPage();
    for (int id :
         {IDC_TX_SUCCESS, IDC_TX_ERROR, IDC_TX_THROUGHPUT, IDC_RX_SUCCESS, IDC_RX_CRC_ERROR, IDC_RX_THROUGHPUT}) {
        const auto box = fw::automation::Control(&page, id);
        EXPECT_TRUE(box.visible) << id;
        EXPECT_FALSE(fw::automation::TypeText(&page, id, u"1")) << id << " is read-only";
    }
    EXPECT_FALSE(fw::automation::Control(&page, IDC_RX_CRC_SUCCESS).visible);
    EXPECT_EQ(fw::automation::Control(&page, IDC_RESET).text, u"Reset");
}

class UnwiredStatisticsPageTest : public ::testing::Test {
protected:
    UnwiredStatisticsPageTest()
    {
        resources::RegisterAll();
        sheet.AddPage(&page);
    }
    fw::VirtualLoop loop;
    win::PromptRecorder prompts;
    CStatistics page;
    CPropertySheet sheet;
};

TEST_F(UnwiredStatisticsPageTest, WithoutAnAdapterInitAndResetSayDeviceIsNullAndNothingPolls)
{
    ASSERT_TRUE(sheet.Create());
    EXPECT_THAT(prompts.texts, ElementsAre(u"Device == NULL"));
    loop.Advance(9000);
    EXPECT_EQ(fw::automation::Control(&page, IDC_TX_THROUGHPUT).text, u"0.00");
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RESET));
    EXPECT_THAT(prompts.texts, ElementsAre(u"Device == NULL", u"Device == NULL"));
    // A timer message without an adapter changes nothing.
    page.SendMessage(WM_TIMER, CStatistics::POLL_TIMER, 0);
    EXPECT_EQ(fw::automation::Control(&page, IDC_TX_SUCCESS).text, u"0");
}

} // namespace
