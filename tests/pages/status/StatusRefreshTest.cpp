// What the initial refresh and the link refresh show, and the requests they make.
#include "StatusPageFixture.h"

#include "platform/framework/Automation.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(StatusPageTest, TheInitialRefreshShowsTheConnectedLink)
{
    Open();
    EXPECT_EQ(Text(IDC_PROFILE), CString(u"(default)"));
    EXPECT_EQ(Text(IDC_SSID), CString(u"HomeNet"));
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(Text(IDC_TYPE), CString(u"Infrastructure Station"));
    EXPECT_EQ(Text(IDC_CHANNEL), CString(u"6"));
    EXPECT_EQ(Text(IDC_TX_RATE), CString(u"11 Mbps"));
    EXPECT_EQ(Text(IDC_MAC), CString(kMacText));
    EXPECT_EQ(Text(IDC_IP), CString(u"192.168.7.20"));
    EXPECT_EQ(page.GetSignalBar().GetLevel(), 50);
    EXPECT_EQ(page.GetQualityBar().GetLevel(), 80);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(StatusPageTest, TheInitialRefreshAsksTheCardInItsOrder)
{
    Open();
    EXPECT_THAT(RequestedOids(),
                ElementsAre(ndis::OID_802_3_CURRENT_ADDRESS, ndis::OID_PRIV_DEVICE_ROLE,
                            ndis::OID_PRIV_INFRASTRUCTURE_MODE, ndis::OID_802_3_CURRENT_ADDRESS, ndis::OID_PRIV_SSID,
                            ndis::OID_PRIV_BSSID, ndis::OID_GEN_MEDIA_CONNECT_STATUS, ndis::OID_GEN_LINK_SPEED,
                            ndis::OID_PRIV_RSSI, ndis::OID_PRIV_LINK_QUALITY, ndis::OID_PRIV_CONFIGURATION));
    for (const RecordedRequest& request : card->Requests())
        EXPECT_TRUE(request.IsQuery()) << std::hex << request.oid;
}

TEST_F(StatusPageTest, TheLinkRefreshAsksTheCardInItsOrder)
{
    Open();
    loop.Advance(4000);
    card->ClearRequests();
    loop.Advance(1000);
    EXPECT_THAT(RequestedOids(),
                ElementsAre(ndis::OID_PRIV_DEVICE_ROLE, ndis::OID_PRIV_INFRASTRUCTURE_MODE,
                            ndis::OID_PRIV_CONFIGURATION, ndis::OID_PRIV_SSID, ndis::OID_GEN_MEDIA_CONNECT_STATUS,
                            ndis::OID_GEN_LINK_SPEED, ndis::OID_PRIV_RSSI, ndis::OID_PRIV_BSSID,
                            ndis::OID_PRIV_LINK_QUALITY));
}

struct SignalCase {
    int dbm;
    int percent;
};

class StatusSignalTest : public StatusPageTest, public ::testing::WithParamInterface<SignalCase> {};

// Both refreshes show the measured percent: 100 % stays 100 %, 1 % stays 1 %.
TEST_P(StatusSignalTest, TheSignalBarShowsTheMeasuredPercentInEveryRefresh)
{
    card->AnswerWord(ndis::OID_PRIV_RSSI, static_cast<std::uint32_t>(GetParam().dbm));
    Open();
    EXPECT_EQ(page.GetSignalBar().GetLevel(), GetParam().percent);
    loop.Advance(5000);
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(page.GetSignalBar().GetLevel(), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Strengths, StatusSignalTest,
                         ::testing::Values(SignalCase{-40, 100}, SignalCase{-30, 100}, SignalCase{-60, 50},
                                           SignalCase{-80, 1}, SignalCase{-95, 1}));

struct StationCase {
    const char* name;
    std::uint32_t role;
    std::uint32_t mode;
    std::uint32_t apMode;
    const char16_t* initialText;
    const char16_t* timerText;
};

class StatusStationTypeTest : public StatusPageTest, public ::testing::WithParamInterface<StationCase> {};

// Only the initial refresh asks the access point's mode; the timer refreshes say "AP Mode".
TEST_P(StatusStationTypeTest, TheTypeFieldNamesTheStationType)
{
    const StationCase& c = GetParam();
    card->AnswerWord(ndis::OID_PRIV_DEVICE_ROLE, c.role);
    card->AnswerWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE, c.mode);
    card->Answer(ndis::OID_PRIV_AP_INFO, ApInfoRecord(c.apMode));
    Open();
    EXPECT_EQ(Text(IDC_TYPE), CString(c.initialText));
    EXPECT_EQ(CountOf(ndis::OID_PRIV_AP_INFO), c.role == 2 ? 1u : 0u);
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_TYPE), CString(c.timerText));
    loop.Advance(2000);
    EXPECT_EQ(Text(IDC_TYPE), CString(c.timerText));
    EXPECT_EQ(CountOf(ndis::OID_PRIV_AP_INFO), c.role == 2 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Types, StatusStationTypeTest,
                         ::testing::Values(StationCase{"Infrastructure", 1, 1, 0, u"Infrastructure Station",
                                                       u"Infrastructure Station"},
                                           StationCase{"AdHoc", 1, 0, 0, u"Ad hoc station", u"Ad hoc station"},
                                           StationCase{"ApMixed", 2, 1, 1, u"AP (Mixed Mode)", u"AP Mode"},
                                           StationCase{"Ap11g", 2, 1, 2, u"AP (11g Mode)", u"AP Mode"},
                                           StationCase{"Ap11b", 2, 1, 0, u"AP (11b Mode)", u"AP Mode"},
                                           StationCase{"ApOtherMode", 2, 1, 7, u"AP (11b Mode)", u"AP Mode"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StatusStationTypeText, IsEmptyForATypeOutsideTheThree)
{
    EXPECT_EQ(CConfig::StationTypeText(3), CString());
    EXPECT_EQ(CConfig::StationTypeText(-1), CString());
}

TEST_F(StatusPageTest, AFailedAccessPointQueryCountsAsAnElevenBAccessPoint)
{
    card->AnswerWord(ndis::OID_PRIV_DEVICE_ROLE, 2);
    const auto fault = card->Fail(ndis::OID_PRIV_AP_INFO);
    Open();
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Text(IDC_TYPE), CString(u"AP (11b Mode)"));
}

// A connected link always names its rate, an 802.11g one as well.
TEST_F(StatusPageTest, AnOfdmLinkSpeedIsNamed)
{
    card->AnswerWord(ndis::OID_GEN_LINK_SPEED, 540000);
    Open();
    EXPECT_EQ(Text(IDC_TX_RATE), CString(u"54 Mbps"));
    loop.Advance(5000);
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(Text(IDC_TX_RATE), CString(u"54 Mbps"));
}

// A quality above the bar's range is kept; the bar shows it as a plain field.
TEST_F(StatusPageTest, AQualityAboveTheRangeIsKeptByTheBar)
{
    card->AnswerWord(ndis::OID_PRIV_LINK_QUALITY, 150);
    Open();
    EXPECT_EQ(page.GetQualityBar().GetLevel(), 150);
    CWnd* bar = page.GetDlgItem(IDC_QUALITY_BAR);
    ASSERT_NE(bar, nullptr);
    fw::automation::PaintNow(bar);
    const fw::Image image = fw::automation::LastPaint(bar);
    ASSERT_FALSE(image.IsNull());
    for (COLORREF pixel : image.pixels)
        ASSERT_EQ(pixel, GetSysColor(COLOR_BTNFACE));
}

TEST_F(StatusPageTest, TheBarsAreConfiguredForPercentages)
{
    Open();
    for (const CLevelBar* bar : {&page.GetSignalBar(), &page.GetQualityBar()}) {
        EXPECT_EQ(bar->GetLower(), 0);
        EXPECT_EQ(bar->GetUpper(), 100);
        EXPECT_EQ(bar->GetStartColor(), RGB(175, 238, 238));
        EXPECT_EQ(bar->GetEndColor(), RGB(0, 0, 255));
        EXPECT_EQ(bar->GetTextColor(), RGB(255, 255, 255));
        EXPECT_TRUE(bar->IsPercentShown());
    }
}

TEST_F(StatusPageTest, WithoutAnAdapterThePageShowsOnlyTheProfileAndAsksNothing)
{
    Open(false);
    loop.Advance(20000);
    EXPECT_EQ(Text(IDC_PROFILE), CString(u"(default)"));
    EXPECT_EQ(Text(IDC_STATUS), CString());
    EXPECT_EQ(Text(IDC_MAC), CString());
    EXPECT_EQ(Text(IDC_CHANNEL), CString(u"0"));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_TRUE(page.GetSignalBar().IsPercentShown());
}

TEST_F(StatusPageTest, AnEmptySsidFromTheDriverShowsTheStoredOne)
{
    card->Answer(ndis::OID_PRIV_SSID, SsidRecord(""));
    StoreSsid(u"Configured");
    Open();
    loop.Advance(5000);
    EXPECT_EQ(Text(IDC_SSID), CString(u"Configured"));
}

TEST_F(StatusPageTest, AnEmptySsidWithNoneStoredLeavesTheFieldEmpty)
{
    card->Answer(ndis::OID_PRIV_SSID, SsidRecord(""));
    Open();
    loop.Advance(5000);
    EXPECT_EQ(Text(IDC_SSID), CString());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(StatusPageTest, AFailedConnectStatusEndsTheLinkRefreshAfterTheSsid)
{
    Open();
    loop.Advance(4000);
    card->ClearRequests();
    card->Answer(ndis::OID_PRIV_SSID, SsidRecord("Renamed"));
    const auto fault = card->Fail(ndis::OID_GEN_MEDIA_CONNECT_STATUS);
    loop.Advance(1000);
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(RequestedOids().back(), ndis::OID_GEN_MEDIA_CONNECT_STATUS);
    EXPECT_EQ(Text(IDC_SSID), CString(u"Renamed"));
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected."));
}

TEST_F(StatusPageTest, AFailedConnectStatusInTheInitialRefreshShowsNoStatus)
{
    const auto fault = card->Fail(ndis::OID_GEN_MEDIA_CONNECT_STATUS);
    Open();
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Text(IDC_STATUS), CString());
    EXPECT_EQ(Text(IDC_CHANNEL), CString(u"6"));
}

TEST_F(StatusPageTest, ScanningAtStartShowsScanning)
{
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 2);
    Open();
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Scanning"));
    EXPECT_EQ(Text(IDC_TX_RATE), CString());
}

} // namespace
} // namespace test
