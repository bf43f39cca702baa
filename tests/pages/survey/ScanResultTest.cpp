// The Site Survey page on a scripted card: what Rescan asks of the card and when, and what the list shows
// for the records the driver returns.
#include "pages/CScanResult.h"

#include "platform/framework/Automation.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/framework/WaitCursor.h"
#include "platform/ndis/Oids.h"
#include "resources/AboutTemplate129Ids.h"
#include "resources/Resources.h"
#include "resources/SiteSurveyTemplate135Ids.h"
#include "tests/support/AdapterTest.h"
#include "tests/support/CardRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Bytes;
using namespace resources::site_survey_template135;

using Network = test::SurveyNetwork;

// Record i is named "Net" plus i, so a row's first cell tells which record it shows. count must
// not be negative, or the cast makes it a huge size.
std::vector<Network> Numbered(int count)
{
    std::vector<Network> networks(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        networks[static_cast<std::size_t>(i)].ssid = "Net" + std::to_string(i);
    return networks;
}

// card, adapter and prompts come from AdapterTest. The loop and the wait-cursor recorder are
// declared before the page and the sheet, so they are constructed before them and destroyed after
// them.
class ScanResultTest : public test::AdapterTest {
protected:
    ScanResultTest()
    {
        resources::RegisterAll();
        page.Attach(adapter.get(), nullptr);
        sheet.AddPage(&page);
        sheet.AddPage(&other);
    }

    // Drops what the card was asked while the sheet came up, so a test sees just the requests of
    // its own actions. A failed assertion leaves this helper, not the calling test.
    void Open()
    {
        ASSERT_TRUE(sheet.Create());
        card->ClearRequests();
    }

    // The reply has to be scripted before the click, because the click returns only after the
    // scan, the wait and the list read are done. The rows can therefore be checked right
    // afterwards.
    void Rescan(const Bytes& reply)
    {
        card->Answer(ndis::OID_PRIV_BSSID_LIST, reply);
        ASSERT_TRUE(fw::automation::Click(&page, IDC_RESCAN));
    }

    std::vector<std::vector<CString>> Rows() { return fw::automation::Control(&page, IDC_NETWORKS).rows; }
    // The cast is unchecked: it relies on the sheet having been created and on IDC_NETWORKS being
    // a list control.
    CListCtrl& Networks() { return *static_cast<CListCtrl*>(page.GetDlgItem(IDC_NETWORKS)); }
    std::vector<int> ColumnWidths()
    {
        std::vector<int> widths;
        for (int c = 0; c < Networks().GetColumnCount(); ++c)
            widths.push_back(Networks().GetColumnWidth(c));
        return widths;
    }

    fw::VirtualLoop loop;
    fw::WaitCursorRecorder cursor;
    CScanResult page;
    CPropertyPage other{resources::about_template129::IDD_ABOUT};
    CPropertySheet sheet;
};

TEST_F(ScanResultTest, OpensWithTheSevenColumnsAndNoRows)
{
    Open();
    const auto list = fw::automation::Control(&page, IDC_NETWORKS);
    EXPECT_THAT(list.columns, ElementsAre(u"SSID", u"BSSID", u"Mode", u"WEP", u"CH", u"Signal", u"Support Rates"));
    EXPECT_THAT(list.rows, IsEmpty());
    EXPECT_EQ(Networks().GetExtendedStyle(), 0x70u);
    for (int width : ColumnWidths())
        EXPECT_GT(width, 0);
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ScanResultTest, HidesTheProfilesAndLeavesOnlyNewEnabled)
{
    Open();
    struct Expected {
        int id;
        bool enabled;
    };
    for (Expected e : {Expected{IDC_PROFILES, true}, Expected{IDC_NEW, true}, Expected{IDC_DELETE, false},
                       Expected{IDC_EDIT, false}}) {
        const auto control = fw::automation::Control(&page, e.id);
        EXPECT_FALSE(control.visible) << e.id;
        EXPECT_EQ(control.enabled, e.enabled) << e.id;
    }
    // New is enabled but hidden, and a hidden control refuses the click, so being enabled does not
    // make it reachable.
    EXPECT_FALSE(fw::automation::Click(&page, IDC_NEW));
}

// The driver gets the progress dialog's whole wait between the start of the scan and the read of its list.
TEST_F(ScanResultTest, RescanStartsTheScanWaitsThreeSecondsUnderTheWaitCursorThenReadsTheList)
{
    Open();
    std::vector<std::uint64_t> listReadAt;
    const Bytes reply = test::SurveyList(Numbered(1));
    // The handler runs at the moment the page asks, which lets it note the clock then. It refers
    // to listReadAt and reply, so both must live until the click returns.
    card->AnswerWith(ndis::OID_PRIV_BSSID_LIST, [&](const driver::MiniportRequest&) {
        listReadAt.push_back(loop.Now());
        return driver::MiniportReply{ndis::NDIS_STATUS_SUCCESS, reply, static_cast<std::uint32_t>(reply.size()), 0};
    });
    const std::uint64_t start = loop.Now();

    ASSERT_TRUE(fw::automation::Click(&page, IDC_RESCAN));

    const auto requests = card->Requests();
    // Just one set and one query: a page that polled for the list would fail here.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].IsSet());
    EXPECT_EQ(requests[0].oid, ndis::OID_PRIV_BSSID_LIST_SCAN);
    EXPECT_TRUE(requests[1].IsQuery());
    EXPECT_EQ(requests[1].oid, ndis::OID_PRIV_BSSID_LIST);
    EXPECT_EQ(requests[1].bufferLength, ndis::BSSID_LIST_LENGTH);
    ASSERT_EQ(listReadAt.size(), 1u);
    EXPECT_EQ(listReadAt[0] - start, 3000u);
    EXPECT_EQ(cursor.begins, 1);
    EXPECT_EQ(cursor.ends, 1);
    EXPECT_EQ(Rows().size(), 1u);
}

// The initialisers of network run in the order SSID, address, WEP flag, signal in dBm, frequency
// in kHz, mode, rate bytes; cells holds the row in column order. Mode 0 shows as Ad hoc, 1 as AP,
// and the other values tried, 2 and 7, as Auto.
struct CellCase {
    const char* what;
    Network network;
    std::vector<CString> cells;
};

class SurveyCellTest : public ScanResultTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(SurveyCellTest, ShowsTheRecordAsSevenCells)
{
    Open();
    Rescan(test::SurveyList({GetParam().network}));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], GetParam().cells);
}

// 26 letters and 6 digits fill the 32-byte SSID field, leaving no room for a closing zero, so the
// reader has to stop at the field's end.
const std::string k32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// A rate byte counts half megabits in its low seven bits, and its top bit adds the star: 0x8B is
// 11 units, 5.5M*, and 0x09 is 4.5M. A zero byte ends the rates, so the 0x84 after 0x00 is not
// shown. The signal cells fit a line from -80 to -40 dBm held between 1 and 100 %: -60 gives 20 *
// 100 / 40 = 50, and -79 gives 2.5, shown as 2. With INT32_MAX, adding 80 before clamping would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Records, SurveyCellTest,
    ::testing::Values(
        CellCase{"AccessPointWithWepAndBasicRates",
                 {"HomeNet", {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E}, 1, -60, 2437000, 1, {0x82, 0x84, 0x8B, 0x96}},
                 {u"HomeNet", u"00-0a-1b-2c-3d-4e", u"AP", u"On", u"6", u"50 %", u"1M*, 2M*, 5.5M*, 11M*"}},
        CellCase{"AdHocOnChannel14WithAnOfdmRate",
                 {"Cell", {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0xFF}, 0, -100, 2484000, 0, {0x02, 0x04, 0x0C, 0x16}},
                 {u"Cell", u"de-ad-be-ef-00-ff", u"Ad hoc", u"Off", u"14", u"1 %", u"1M, 2M, 6M, 11M"}},
        CellCase{"AutomaticModeEightRatesAllNamed",
                 {"X", {}, 2, -20, 2412000, 2, {0x82, 0x84, 0x0C, 0x12, 0x18, 0x24, 0x30, 0xEC}},
                 {u"X", u"00-00-00-00-00-00", u"Auto", u"Off", u"1", u"100 %",
                  u"1M*, 2M*, 6M, 9M, 12M, 18M, 24M, 54M*"}},
        CellCase{"HalfMegabitRate",
                 {"Half", {}, 1, -60, 2412000, 1, {0x09}},
                 {u"Half", u"00-00-00-00-00-00", u"AP", u"On", u"1", u"50 %", u"4.5M"}},
        CellCase{"FullSsidFieldWithoutZeroAndNoRates",
                 {k32, {}, 0, -80, 2472000, 1, {}},
                 {CString::FromUtf8(k32), u"00-00-00-00-00-00", u"AP", u"Off", u"13", u"1 %", u""}},
        CellCase{"SignalJustAboveTheFloorAndBelowTheTop",
                 {"Mid", {}, 0, -79, 2462000, 7, {0x16}},
                 {u"Mid", u"00-00-00-00-00-00", u"Auto", u"Off", u"11", u"2 %", u"11M"}},
        CellCase{"StrongestReportableSignal",
                 {"Top", {}, 1, -40, 2417000, 1, {0x8B, 0x00, 0x84}},
                 {u"Top", u"00-00-00-00-00-00", u"AP", u"On", u"2", u"100 %", u"5.5M*"}},
        CellCase{"ExtremeRssiValuesDoNotOverflow",
                 {"Low", {}, 0, INT32_MIN, 2412000, 1, {}},
                 {u"Low", u"00-00-00-00-00-00", u"AP", u"Off", u"1", u"1 %", u""}},
        CellCase{"HighestRssiValue",
                 {"High", {}, 0, INT32_MAX, 2412000, 1, {}},
                 {u"High", u"00-00-00-00-00-00", u"AP", u"Off", u"1", u"100 %", u""}},
        CellCase{"SsidBytesAreCodePage1252",
                 {"Caf\xE9", {}, 0, -60, 2412000, 1, {}},
                 {u"Caf\u00E9", u"00-00-00-00-00-00", u"AP", u"Off", u"1", u"50 %", u""}},
        CellCase{"SsidBytesOfValidUtf8AreUtf8",
                 {"Caf\xC3\xA9", {}, 0, -60, 2412000, 1, {}},
                 {u"Caf\u00E9", u"00-00-00-00-00-00", u"AP", u"Off", u"1", u"50 %", u""}},
        CellCase{"FrequencyOfNoChannelLeavesTheCellEmpty",
                 {"Odd", {}, 0, -60, 2413000, 1, {}},
                 {u"Odd", u"00-00-00-00-00-00", u"AP", u"Off", u"", u"50 %", u""}}),
    [](const ::testing::TestParamInfo<CellCase>& param) { return std::string(param.param.what); });

// A record without a channel of its own never shows the channel of the row before it.
TEST_F(ScanResultTest, UnknownFrequencyAfterAKnownOneShowsAnEmptyChannel)
{
    Open();
    std::vector<Network> networks = Numbered(3);
    // 2462000 kHz is channel 11. The known frequency comes first, so a channel carried over from
    // the row before would show up in the later rows.
    networks[0].frequency = 2462000;
    networks[1].frequency = 5180000;
    networks[2].frequency = 0;
    Rescan(test::SurveyList(networks));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][4], u"11");
    EXPECT_EQ(rows[1][4], u"");
    EXPECT_EQ(rows[2][4], u"");
}

// 32 is the largest count the page accepts; the next test gives 33, so the two fix the limit from
// both sides.
TEST_F(ScanResultTest, ListsAllOfThirtyTwoNetworksInTheirOrder)
{
    Open();
    Rescan(test::SurveyList(Numbered(32)));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows.front()[0], u"Net0");
    EXPECT_EQ(rows.back()[0], u"Net31");
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ScanResultTest, MoreThanThirtyTwoGivesTheMessageAnEmptyListAndUnchangedWidths)
{
    Open();
    Rescan(test::SurveyList(Numbered(3)));
    ASSERT_EQ(Rows().size(), 3u);
    const std::vector<int> widths = ColumnWidths();

    std::vector<Network> wide = Numbered(32);
    // Had the refused list been measured, this long SSID would have widened the first column and
    // the widths below would differ. The 33 is passed apart from the 32 records, so the count
    // alone breaks the limit.
    wide[0].ssid = std::string(32, 'W');
    Rescan(test::SurveyList(wide, 33));

    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_THAT(prompts.texts, ElementsAre(u"listBssid.NumberOfItems > MAX_NUM_SCAN_LIST"));
    EXPECT_EQ(ColumnWidths(), widths);
}

TEST_F(ScanResultTest, ColumnsWidenToTheirLongestCell)
{
    Open();
    // With no rows the widths come from the headers alone, which makes this the baseline for both
    // comparisons.
    const std::vector<int> headerOnly = ColumnWidths();
    std::vector<Network> networks = Numbered(1);
    networks[0].ssid = std::string(32, 'W');
    Rescan(test::SurveyList(networks));
    EXPECT_GT(ColumnWidths()[0], headerOnly[0]);

    // A valid reply with no networks: the column shrinks back, so its width is worked out afresh
    // from the present rows.
    Rescan(test::SurveyList({}));
    EXPECT_EQ(ColumnWidths()[0], headerOnly[0]);
}

// The adapter clears the buffer before it asks, so a failed read empties the list without a word.
TEST_F(ScanResultTest, FailedListReadEmptiesTheListSilently)
{
    Open();
    Rescan(test::SurveyList(Numbered(2)));
    ASSERT_EQ(Rows().size(), 2u);
    const auto fault = card->Fail(ndis::OID_PRIV_BSSID_LIST, ndis::NDIS_STATUS_FAILURE, 2);

    // Clicks directly, because Rescan would script an answer for the same request that is set to
    // fail.
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RESCAN));

    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ScanResultTest, FailedScanStartStillReadsTheList)
{
    Open();
    // A failure of the request that starts the scan does not stop the page: it goes on to the list
    // read, which gets its normal answer.
    const auto fault = card->Fail(ndis::OID_PRIV_BSSID_LIST_SCAN);
    Rescan(test::SurveyList(Numbered(2)));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ScanResultTest, DoubleClickOnANetworkDoesNothing)
{
    Open();
    Rescan(test::SurveyList(Numbered(2)));
    card->ClearRequests();
    EXPECT_TRUE(fw::automation::DoubleClickListRow(&page, IDC_NETWORKS, 1));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_EQ(Rows().size(), 2u);
}

// There is no AdapterTest underneath and no Attach call, so the page has no adapter, and the
// prompt recorder has to be declared here.
class UnwiredScanResultTest : public ::testing::Test {
protected:
    UnwiredScanResultTest()
    {
        resources::RegisterAll();
        sheet.AddPage(&page);
    }
    fw::VirtualLoop loop;
    win::PromptRecorder prompts;
    CScanResult page;
    CPropertySheet sheet;
};

TEST_F(UnwiredScanResultTest, RescanWithoutAnAdapterWaitsAndShowsNothing)
{
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RESCAN));
    // No start value is subtracted: the clock begins at 0 and creating the sheet takes no time, so
    // the whole 3000 ms is the rescan's wait.
    EXPECT_EQ(loop.Now(), 3000u);
    EXPECT_THAT(fw::automation::Control(&page, IDC_NETWORKS).rows, IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

} // namespace
