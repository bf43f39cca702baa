// The three timers of the page and how the disconnected display and refresh play with the link refresh.
#include "StatusPageFixture.h"

#include "platform/framework/EventLoop.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/win/IpHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Connected at activation: the 3 s disconnected refresh shows the driver's link-state text before the
// first 5 s link refresh replaces it and stops that timer.
TEST_F(StatusPageTest, TheDisconnectedRefreshRunsBeforeTheFirstLinkRefresh)
{
    Open();
    EXPECT_EQ(fw::RunningTimerCount(), 3);
    loop.Advance(2999);
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(Text(IDC_TX_RATE), CString(u"11 Mbps"));
    loop.Advance(1);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected."));
    EXPECT_EQ(Text(IDC_TX_RATE), CString());
    loop.Advance(2000);
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(Text(IDC_TX_RATE), CString(u"11 Mbps"));
    EXPECT_EQ(fw::RunningTimerCount(), 2);
    loop.Advance(10000);
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(CountOf(ndis::OID_PRIV_LINK_STATE), 1u);
}

TEST_F(StatusPageTest, TheDisconnectedRefreshAsksTheCardInItsOrder)
{
    Open();
    card->ClearRequests();
    loop.Advance(3000);
    EXPECT_THAT(RequestedOids(),
                ElementsAre(ndis::OID_PRIV_LINK_STATE, ndis::OID_PRIV_DEVICE_ROLE, ndis::OID_PRIV_INFRASTRUCTURE_MODE,
                            ndis::OID_PRIV_SSID, ndis::OID_PRIV_CONFIGURATION));
}

TEST_F(StatusPageTest, TheAddressRefreshRunsEverySixSeconds)
{
    Open();
    win::RegisterCardInterface(CString(kTestBinding), "10.0.0.9", {0, 1, 2, 3, 4, 5});
    loop.Advance(5999);
    EXPECT_EQ(Text(IDC_IP), CString(u"192.168.7.20"));
    card->ClearRequests();
    loop.Advance(1);
    EXPECT_EQ(Text(IDC_IP), CString(u"10.0.0.9"));
    EXPECT_THAT(RequestedOids(), ElementsAre(ndis::OID_802_3_CURRENT_ADDRESS));
}

// A disconnection seen by the link refresh: status "Disconnected", both bars at 0, the stored SSID, and
// the disconnected refresh polling every 3 s from then on.
TEST_F(StatusPageTest, ADisconnectionShowsTheDisconnectedDisplayOnce)
{
    StoreSsid(u"StoredNet");
    Open();
    loop.Advance(4000);
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 1);
    card->Answer(ndis::OID_PRIV_SSID, SsidRecord(""));
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, 1);
    loop.Advance(1000);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected"));
    EXPECT_EQ(Text(IDC_SSID), CString(u"StoredNet"));
    EXPECT_EQ(page.GetSignalBar().GetLevel(), 0);
    EXPECT_EQ(page.GetQualityBar().GetLevel(), 0);
    EXPECT_EQ(fw::RunningTimerCount(), 3);
    loop.Advance(3000); // 8 s: disconnected refresh
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected. Scanning..."));
    loop.Advance(2000); // 10 s: the link refresh sees the same disconnection and leaves the display alone
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected. Scanning..."));
}

TEST_F(StatusPageTest, AReconnectionArmsTheDisconnectedDisplayAgain)
{
    Open();
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 1);
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, 1);
    loop.Advance(5000);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected"));
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected. Scanning..."));
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 0);
    loop.Advance(2000); // 10 s
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(page.GetSignalBar().GetLevel(), 50);
    EXPECT_EQ(fw::RunningTimerCount(), 2);
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 1);
    loop.Advance(5000); // 15 s
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected"));
    EXPECT_EQ(page.GetSignalBar().GetLevel(), 0);
}

TEST_F(StatusPageTest, AStartWhileDisconnectedShowsTheDisconnectedDisplay)
{
    StoreSsid(u"StoredNet");
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 1);
    card->Answer(ndis::OID_PRIV_SSID, SsidRecord(""));
    Open();
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected"));
    EXPECT_EQ(Text(IDC_SSID), CString(u"StoredNet"));
    EXPECT_EQ(Text(IDC_TX_RATE), CString());
    EXPECT_EQ(page.GetSignalBar().GetLevel(), 0);
}

// In link state 8 the BSSID is asked once per stay in that state, again only while it is unknown.
TEST_F(StatusPageTest, LinkStateEightAsksTheBssidOncePerStay)
{
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 1);
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, 8);
    Open();
    card->ClearRequests();
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected. BSSID: 00-0A-1B-2C-3D-4E"));
    EXPECT_EQ(CountOf(ndis::OID_PRIV_BSSID), 1u);
    loop.Advance(3000);
    EXPECT_EQ(CountOf(ndis::OID_PRIV_BSSID), 1u);
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, 0);
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected."));
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, 8);
    loop.Advance(3000);
    EXPECT_EQ(CountOf(ndis::OID_PRIV_BSSID), 2u);
}

TEST_F(StatusPageTest, LinkStateEightAsksAgainWhileTheBssidIsUnknown)
{
    card->AnswerWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS, 1);
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, 8);
    card->AnswerStatus(ndis::OID_PRIV_BSSID, ndis::NDIS_STATUS_FAILURE);
    Open();
    card->ClearRequests();
    loop.Advance(3000);
    EXPECT_EQ(CountOf(ndis::OID_PRIV_BSSID), 2u);
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected. BSSID: "));
    loop.Advance(3000);
    EXPECT_EQ(CountOf(ndis::OID_PRIV_BSSID), 3u);
}

class StatusJoiningTest : public StatusPageTest, public ::testing::WithParamInterface<std::uint32_t> {};

// While the card joins (6) or authenticates (7) the status field keeps its text; the rate is emptied.
TEST_P(StatusJoiningTest, KeepsTheStatusTextButEmptiesTheRate)
{
    card->AnswerWord(ndis::OID_PRIV_LINK_STATE, GetParam());
    Open();
    loop.Advance(3000);
    EXPECT_EQ(Text(IDC_STATUS), CString(kConnectedText));
    EXPECT_EQ(Text(IDC_TX_RATE), CString());
}

INSTANTIATE_TEST_SUITE_P(States, StatusJoiningTest, ::testing::Values(6u, 7u));

TEST_F(StatusPageTest, AFailedLinkStateShowsDisconnected)
{
    const auto fault = card->Fail(ndis::OID_PRIV_LINK_STATE);
    Open();
    loop.Advance(3000);
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_EQ(Text(IDC_STATUS), CString(u"Disconnected"));
}

// Another page stops all polling; coming back restarts the three timers with their full periods.
TEST_F(StatusPageTest, PollingRunsOnlyWhileThePageIsActive)
{
    Open();
    loop.Advance(1000);
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(fw::RunningTimerCount(), 0);
    card->ClearRequests();
    loop.Advance(20000);
    EXPECT_THAT(card->Requests(), IsEmpty());
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(fw::RunningTimerCount(), 3);
    loop.Advance(2999);
    EXPECT_THAT(card->Requests(), IsEmpty());
    loop.Advance(1);
    EXPECT_EQ(CountOf(ndis::OID_PRIV_LINK_STATE), 1u);
    loop.Advance(2000);
    EXPECT_EQ(CountOf(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
}

} // namespace
} // namespace test
