#include "driver/linux/LinuxMiniport.h"

#include "KernelMessages.h"
#include "driver/linux/Messages.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/ndis/RecordOffsets.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/nl80211.h>
#include <linux/rtnetlink.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

using driver::MiniportReply;
using driver::MiniportRequest;

class LinuxMiniportTest : public testing::Test {
protected:
    void Start(void (*answer)(nlbuild::StandInKernel&))
    {
        answer(*kernel);
        auto nl80211 = std::make_shared<driver::kernel::Nl80211>(kernel);
        const auto interfaces = nl80211->Interfaces();
        ASSERT_EQ(interfaces.value.size(), 1u);
        driver::kernel::LinuxMiniportHooks hooks;
        hooks.notice = [this](const std::string& text) { notices.push_back(text); };
        hooks.removed = [this] { ++removals; };
        hooks.clock = clock;
        miniport = std::make_shared<driver::kernel::LinuxMiniport>(nl80211, interfaces.value.front(), hooks);
    }

    MiniportReply Send(std::uint32_t type, std::uint32_t oid, std::vector<std::uint8_t> data)
    {
        MiniportRequest request{type, oid, static_cast<std::uint32_t>(data.size()), std::move(data)};
        MiniportReply reply;
        bool answered = false;
        miniport->Request(request, [&](MiniportReply r) {
            reply = std::move(r);
            answered = true;
        });
        EXPECT_TRUE(answered);
        return reply;
    }

    MiniportReply Query(std::uint32_t oid, std::size_t length)
    {
        return Send(ndis::NDIS_REQUEST_QUERY, oid, std::vector<std::uint8_t>(length));
    }

    std::uint32_t QueryWord(std::uint32_t oid)
    {
        const MiniportReply reply = Query(oid, 4);
        EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS) << std::hex << oid;
        return reply.data.size() == 4 ? ndis::get_le32(reply.data, 0) : 0xDEADBEEF;
    }

    // The kernel's answers stay fresh for a moment: a test that changes them lets that moment pass.
    void LetTheAnswersGoStale() { clock->Advance(driver::kernel::KernelSnapshot::kFreshMs); }

    std::size_t Asked(int command) const
    {
        const auto commands = kernel->Commands();
        return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), command));
    }

    std::shared_ptr<nlbuild::StandInKernel> kernel = std::make_shared<nlbuild::StandInKernel>();
    std::shared_ptr<driver::ManualClock> clock = std::make_shared<driver::ManualClock>();
    std::shared_ptr<driver::kernel::LinuxMiniport> miniport;
    std::vector<std::string> notices;
    int removals = 0;
};

std::vector<std::uint8_t> Le32(std::initializer_list<std::uint32_t> words)
{
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::size_t at = 0;
    for (std::uint32_t word : words) {
        ndis::put_le32(bytes, at, word);
        at += 4;
    }
    return bytes;
}

TEST_F(LinuxMiniportTest, AssociatedLinkAnswersTheLinkOids)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 0u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);
    EXPECT_EQ(static_cast<std::int32_t>(QueryWord(ndis::OID_PRIV_RSSI)), -51);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_LINK_SPEED), 540000u); // 54 Mbit/s in 100 bit/s
    EXPECT_EQ(QueryWord(ndis::OID_802_11_NETWORK_TYPE_IN_USE), 3u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE), 1u);

    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID, 6).data, (std::vector<std::uint8_t>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(Query(ndis::OID_802_3_CURRENT_ADDRESS, 8).data,
              (std::vector<std::uint8_t>{0x00, 0x21, 0x6A, 0x11, 0x22, 0x33}));

    std::vector<std::uint8_t> ssid(36, 0);
    ndis::put_le32(ssid, 0, 5);
    const std::string cafe = "Caf\xC3\xA9";
    std::copy(cafe.begin(), cafe.end(), ssid.begin() + 4);
    EXPECT_EQ(Query(ndis::OID_PRIV_SSID, 36).data, ssid);

    auto configuration = Le32({32, 100, 0, 2437000, 16, 0, 0, 0});
    EXPECT_EQ(Query(ndis::OID_PRIV_CONFIGURATION, 32).data, configuration);
    EXPECT_EQ(Query(ndis::OID_PRIV_AP_INFO, 20).data, Le32({1, 2, 6, 100, 0}));
}

TEST_F(LinuxMiniportTest, SurveyListHoldsEveryBssOfTheDump)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    const MiniportReply reply = Query(ndis::OID_PRIV_BSSID_LIST, ndis::BSSID_LIST_LENGTH);
    ASSERT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
    ASSERT_EQ(reply.data.size(), ndis::BSSID_LIST_LENGTH);
    EXPECT_EQ(ndis::get_le32(reply.data, 0), 5u);
    const auto record = [&](std::size_t k) {
        return std::span<const std::uint8_t>(reply.data).subspan(4 + k * 104, 104);
    };
    EXPECT_EQ(ndis::get_le32(record(1), 12), 0u);       // hidden
    EXPECT_EQ(ndis::get_le32(record(2), 92), 0u);       // IBSS
    EXPECT_EQ(ndis::get_le32s(record(2), 52), -65);     // unspecified signal, scaled
    EXPECT_EQ(ndis::get_le32(record(3), 72), 5180000u); // 5 GHz
    EXPECT_EQ(ndis::get_le32(record(3), 56), 2u);
    EXPECT_EQ(record(4)[96], 0); // no rates

    const MiniportReply shortBuffer = Query(ndis::OID_PRIV_BSSID_LIST, 100);
    EXPECT_EQ(shortBuffer.status, ndis::NDIS_STATUS_INVALID_LENGTH);
    EXPECT_EQ(shortBuffer.bytesNeeded, ndis::BSSID_LIST_LENGTH);
}

TEST_F(LinuxMiniportTest, CountersComeFromTheLinkAndTheStation)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_XMIT_OK), 80021u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_RCV_OK), 120034u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_XMIT_ERROR), 4u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_RCV_ERROR), 12u);
    EXPECT_EQ(ndis::get_le64(Query(ndis::OID_PRIV_BYTES_RECEIVED, 8).data, 0), 153600000u);
    EXPECT_EQ(ndis::get_le64(Query(ndis::OID_PRIV_BYTES_SENT, 8).data, 0), 9800000u);

    std::vector<std::uint8_t> statistics(104, 0);
    ndis::put_le32(statistics, 0, 104);
    ndis::put_le64(statistics, 8, 80021);
    ndis::put_le64(statistics, 24, 3);
    ndis::put_le64(statistics, 32, 17);
    ndis::put_le64(statistics, 80, 120034);
    ndis::put_le64(statistics, 88, 310);
    ndis::put_le64(statistics, 96, 9);
    EXPECT_EQ(Query(ndis::OID_PRIV_STATISTICS, 104).data, statistics);
    EXPECT_EQ(Query(ndis::OID_PRIV_RX_ERROR_COUNTS, 16).data, Le32({16, 0, 0, 0}));
}

TEST_F(LinuxMiniportTest, IdleInterfaceIsDisconnectedAndScanningAfterAScan)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 0u);
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 1u);
    EXPECT_EQ(ndis::get_le32(Query(ndis::OID_PRIV_BSSID_LIST, ndis::BSSID_LIST_LENGTH).data, 0), 0u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 0u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID, 6).data, std::vector<std::uint8_t>(6, 0));
    EXPECT_EQ(static_cast<std::int32_t>(QueryWord(ndis::OID_PRIV_RSSI)), 0);
}

TEST_F(LinuxMiniportTest, LosingTheLinkReportsLost)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN, {0, {}});
    LetTheAnswersGoStale();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 8u);
    EXPECT_EQ(QueryWord(ndis::OID_GEN_MEDIA_CONNECT_STATUS), 1u);
}

TEST_F(LinuxMiniportTest, RefusalForLackOfRightsFailsAndIsToldOnce)
{
    Start(nlbuild::AnswerIdleInterface);
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_FAILURE);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_SET_POWER_SAVE, {-EPERM, {}});
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_POWER_MODE, Le32({2})).status, ndis::NDIS_STATUS_FAILURE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("CAP_NET_ADMIN"), std::string::npos);
    EXPECT_NE(notices[0].find("wlan-driverd --card linux"), std::string::npos);
}

TEST_F(LinuxMiniportTest, PowerSavingMapsDisableToOffAndEitherEnableToOn)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_SET_POWER_SAVE, {0, {}});
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_POWER_MODE), 0u);
    for (std::uint32_t word : {1u, 2u, 0u}) {
        kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_POWER_SAVE, {0, {nlbuild::PowerSaveReply(word != 0)}});
        ASSERT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_POWER_MODE, Le32({word})).status,
                  ndis::NDIS_STATUS_SUCCESS);
        // The set, then the read-back of what the kernel took.
        const auto& [protocol, sent] = kernel->requests().at(kernel->requests().size() - 2);
        const auto attributes = driver::kernel::GenericAttributes(sent);
        // The last attribute is the power-save state: 4-byte header, u32 value.
        ASSERT_GE(attributes.size(), 8u);
        EXPECT_EQ(ndis::get_le32(attributes, attributes.size() - 4),
                  word == 0 ? NL80211_PS_DISABLED : NL80211_PS_ENABLED);
        EXPECT_EQ(QueryWord(ndis::OID_PRIV_POWER_MODE), word);
    }
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_POWER_MODE, Le32({3})).status,
              ndis::NDIS_STATUS_INVALID_DATA);
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_POWER_MODE, {1, 0}).status, ndis::NDIS_STATUS_INVALID_LENGTH);
}

TEST_F(LinuxMiniportTest, WhatTheKernelCannotDoIsNotSupported)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    for (std::uint32_t oid : {ndis::OID_PRIV_EEPROM, ndis::OID_PRIV_MCR, ndis::OID_PRIV_KEY_BLOCK,
                              ndis::OID_PRIV_DESIRED_RATES, ndis::OID_PRIV_DIAG_RESULT})
        EXPECT_EQ(Query(oid, 64).status, ndis::NDIS_STATUS_NOT_SUPPORTED) << std::hex << oid;
    std::vector<std::uint8_t> ssid(36, 0);
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_SSID, ssid).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_CONFIGURATION, std::vector<std::uint8_t>(32)).status,
              ndis::NDIS_STATUS_NOT_SUPPORTED);
}

TEST_F(LinuxMiniportTest, InterfaceThatWentAwayIsTheCardsRemoval)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, {-ENODEV, {}});
    EXPECT_EQ(Query(ndis::OID_PRIV_SSID, 36).status, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID, 6).status, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(removals, 1);
}

TEST_F(LinuxMiniportTest, OneRefreshAsksTheKernelOnce)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    const auto refresh = [&] {
        for (std::uint32_t oid :
             {ndis::OID_PRIV_INFRASTRUCTURE_MODE, ndis::OID_GEN_MEDIA_CONNECT_STATUS, ndis::OID_PRIV_LINK_STATE,
              ndis::OID_GEN_LINK_SPEED, ndis::OID_PRIV_RSSI, ndis::OID_GEN_XMIT_OK, ndis::OID_GEN_RCV_OK})
            QueryWord(oid);
        Query(ndis::OID_PRIV_SSID, 36);
        Query(ndis::OID_PRIV_BSSID, 6);
        Query(ndis::OID_PRIV_CONFIGURATION, 32);
        Query(ndis::OID_PRIV_STATISTICS, 104);
    };
    const std::size_t listed = Asked(NL80211_CMD_GET_INTERFACE); // the listing of the interfaces
    refresh();
    EXPECT_EQ(Asked(NL80211_CMD_GET_INTERFACE), listed + 1);
    EXPECT_EQ(Asked(NL80211_CMD_GET_SCAN), 1u);
    EXPECT_EQ(Asked(NL80211_CMD_GET_STATION), 1u);
    EXPECT_EQ(Asked(RTM_GETLINK), 1u);

    // The next refresh comes later and asks again.
    LetTheAnswersGoStale();
    refresh();
    EXPECT_EQ(Asked(NL80211_CMD_GET_SCAN), 2u);
    EXPECT_EQ(Asked(RTM_GETLINK), 2u);

    // What the miniport changes in the kernel is read back at once.
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_SET_POWER_SAVE, {0, {}});
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_POWER_SAVE, {0, {nlbuild::PowerSaveReply(true)}});
    ASSERT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_POWER_MODE, Le32({2})).status, ndis::NDIS_STATUS_SUCCESS);
    QueryWord(ndis::OID_PRIV_LINK_STATE);
    EXPECT_EQ(Asked(NL80211_CMD_GET_SCAN), 3u);
}

TEST_F(LinuxMiniportTest, PowerSavingTheKernelDidNotTakeIsAFailureTold)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_SET_POWER_SAVE, {0, {}});
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_POWER_SAVE, {0, {nlbuild::PowerSaveReply(false)}});
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_POWER_MODE, Le32({1})).status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_POWER_MODE), 0u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("did not switch power saving on"), std::string::npos) << notices[0];
}

TEST_F(LinuxMiniportTest, SurveyRunsUntilTheKernelSaysItEnded)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 0u);
    ASSERT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_SUCCESS);
    clock->Advance(5000);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 1u);
    miniport->ScanEnded();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 0u);
}

TEST_F(LinuxMiniportTest, OurSurveyIsTimedFromItsRequestToItsEndAndAnotherIsNot)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), ndis::SURVEY_DURATION_NONE);
    // A scan of another program ends unasked: it has no beginning here.
    miniport->ScanEnded();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), ndis::SURVEY_DURATION_NONE);
    ASSERT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_SUCCESS);
    clock->Advance(8300);
    miniport->ScanEnded();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), 8300u);
    // One that outlasts the wait for it still ends, and is timed then: a scan while associated takes the
    // emulated bench's kernel some 22 s.
    ASSERT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_SUCCESS);
    clock->Advance(20000);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 0u);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), 8300u);
    clock->Advance(2100);
    miniport->ScanEnded();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_SURVEY_DURATION), 22100u);
}

struct StationFiguresCase {
    const char* name;
    nlbuild::Station station;
    std::uint32_t known;
    std::array<std::uint32_t, 3> figures; // receive rate (100 bit/s), beacons lost, seconds
};

TEST_F(LinuxMiniportTest, StationFiguresAreTheAccessPointsEntryWhereTheKernelCountsThem)
{
    nlbuild::Station full;
    full.rxBitrate = 650;
    full.beaconLoss = 0;
    full.connectedSeconds = 1834;
    nlbuild::Station rateOnly;
    rateOnly.rxBitrate = 10;
    const StationFiguresCase cases[] = {
        {"all three",
         full,
         ndis::STATION_KNOWS_RECEIVE_RATE | ndis::STATION_KNOWS_BEACONS_LOST | ndis::STATION_KNOWS_SECONDS,
         {650000, 0, 1834}},
        {"a driver that counts no beacons", rateOnly, ndis::STATION_KNOWS_RECEIVE_RATE, {10000, 0, 0}},
        {"an entry without figures", nlbuild::Station{}, 0, {0, 0, 0}},
    };
    Start(nlbuild::AnswerAssociatedLaptop);
    for (const StationFiguresCase& c : cases) {
        kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_STATION, {0, {nlbuild::StationReply(c.station, {})}});
        LetTheAnswersGoStale();
        const MiniportReply reply = Query(ndis::OID_PRIV_STATION_FIGURES, ndis::STATION_FIGURES_LENGTH);
        ASSERT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS) << c.name;
        ASSERT_EQ(reply.data.size(), ndis::STATION_FIGURES_LENGTH) << c.name;
        EXPECT_EQ(ndis::get_le32(reply.data, ndis::STATION_KNOWN_AT), c.known) << c.name;
        EXPECT_EQ(ndis::get_le32(reply.data, ndis::STATION_RECEIVE_RATE_AT), c.figures[0]) << c.name;
        EXPECT_EQ(ndis::get_le32(reply.data, ndis::STATION_BEACONS_LOST_AT), c.figures[1]) << c.name;
        EXPECT_EQ(ndis::get_le32(reply.data, ndis::STATION_SECONDS_AT), c.figures[2]) << c.name;
    }
    // An interface on no network has no access point to ask.
    kernel = std::make_shared<nlbuild::StandInKernel>();
    Start(nlbuild::AnswerIdleInterface);
    const MiniportReply idle = Query(ndis::OID_PRIV_STATION_FIGURES, ndis::STATION_FIGURES_LENGTH);
    ASSERT_EQ(idle.status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(ndis::get_le32(idle.data, ndis::STATION_KNOWN_AT), 0u);
    EXPECT_EQ(Asked(NL80211_CMD_GET_STATION), 0u);
}

TEST_F(LinuxMiniportTest, ScanAlreadyRunningServesAsOurs)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {-EBUSY, {}});
    EXPECT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(LinuxMiniportTest, ScanTheKernelNeverEndsIsOverAtItsBound)
{
    Start(nlbuild::AnswerIdleInterface);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    ASSERT_EQ(Send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}).status, ndis::NDIS_STATUS_SUCCESS);
    clock->Advance(19999);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 1u);
    clock->Advance(1);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_BSSID_LIST_SCAN), 0u);
}

struct QualityCase {
    std::int8_t signalDbm;
    std::uint32_t percent;
};

class LinkQualityTest : public LinuxMiniportTest, public testing::WithParamInterface<QualityCase> {};

// The kernel's wireless extensions: -110 dBm and weaker is 0, -40 dBm and stronger 70 of 70.
TEST_P(LinkQualityTest, FollowsTheSignalOfTheLink)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    nlbuild::Station station;
    station.signalDbm = GetParam().signalDbm;
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_STATION, {0, {nlbuild::StationReply(station, {})}});
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_QUALITY), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkQualityTest,
                         testing::Values(QualityCase{-30, 100}, QualityCase{-40, 100}, QualityCase{-75, 50},
                                         QualityCase{-100, 14}, QualityCase{-110, 0}, QualityCase{-128, 0}));

TEST_F(LinuxMiniportTest, LinkQualityOfNoLinkIsZero)
{
    Start(nlbuild::AnswerIdleInterface);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_QUALITY), 0u);
}

TEST_F(LinuxMiniportTest, AccessPointInterfaceHasTheAccessPointsRole)
{
    Start(+[](nlbuild::StandInKernel& k) {
        nlbuild::AnswerIdleInterface(k);
        nlbuild::Interface accessPoint;
        accessPoint.type = NL80211_IFTYPE_AP;
        accessPoint.frequencyMhz = 2412;
        k.Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, {0, {nlbuild::InterfaceReply(accessPoint)}});
    });
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_DEVICE_ROLE), 2u);
    EXPECT_EQ(ndis::get_le32(Query(ndis::OID_PRIV_AP_INFO, ndis::AP_INFO_LENGTH).data, 0), 2u);
}

TEST_F(LinuxMiniportTest, StationInterfaceHasTheStationsRole)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_DEVICE_ROLE), 1u);
}

// What the kernel says anew between two refreshes, and what the second must show of it.
struct ChangeCase {
    const char* name;
    void (*change)(nlbuild::StandInKernel& kernel);
    std::uint32_t oid;
    std::vector<std::uint8_t> shown;
};

class NextRefreshTest : public LinuxMiniportTest, public testing::WithParamInterface<ChangeCase> {
protected:
    // The Status page's OIDs, as one refresh asks them.
    void Refresh()
    {
        for (std::uint32_t oid : {ndis::OID_PRIV_DEVICE_ROLE, ndis::OID_GEN_MEDIA_CONNECT_STATUS, ndis::OID_PRIV_RSSI,
                                  ndis::OID_PRIV_LINK_QUALITY, ndis::OID_GEN_LINK_SPEED})
            QueryWord(oid);
        Query(ndis::OID_PRIV_SSID, ndis::SSID_RECORD_LENGTH);
        Query(ndis::OID_PRIV_BSSID, 6);
        Query(ndis::OID_PRIV_CONFIGURATION, ndis::CONFIGURATION_LENGTH);
    }
};

const nlbuild::Mac kOtherAccessPoint{0x00, 0x11, 0x22, 0x33, 0x44, 0x99};

nlbuild::Bss Associated(const nlbuild::Mac& bssid, const std::string& ssid)
{
    nlbuild::Bss bss = nlbuild::NewBss(bssid, nlbuild::Elements(ssid, {0x82, 0x84}));
    bss.signalMbm = -6000;
    bss.status = NL80211_BSS_STATUS_ASSOCIATED;
    return bss;
}

void StationOf(nlbuild::StandInKernel& kernel, std::int8_t signalDbm, std::uint32_t txBitrate)
{
    nlbuild::Station station;
    station.signalDbm = signalDbm;
    station.txBitrate = txBitrate;
    kernel.Answer(NETLINK_GENERIC, NL80211_CMD_GET_STATION, {0, {nlbuild::StationReply(station, {})}});
}

std::vector<std::uint8_t> SsidRecord(const std::string& ssid)
{
    std::vector<std::uint8_t> record(ndis::SSID_RECORD_LENGTH);
    ndis::put_le32(record, 0, static_cast<std::uint32_t>(ssid.size()));
    std::copy(ssid.begin(), ssid.end(), record.begin() + 4);
    return record;
}

TEST_P(NextRefreshTest, ShowsWhatTheKernelSaysNow)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    Refresh();
    GetParam().change(*kernel);
    // Within the moment the answers stay fresh, the refresh that began goes on with what it was told.
    Refresh();
    EXPECT_NE(Query(GetParam().oid, GetParam().shown.size()).data, GetParam().shown);
    LetTheAnswersGoStale();
    Refresh();
    EXPECT_EQ(Query(GetParam().oid, GetParam().shown.size()).data, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NextRefreshTest,
    testing::Values(
        ChangeCase{"Signal", [](nlbuild::StandInKernel& k) { StationOf(k, -75, 540); }, ndis::OID_PRIV_RSSI,
                   Le32({static_cast<std::uint32_t>(-75)})},
        ChangeCase{"Quality", [](nlbuild::StandInKernel& k) { StationOf(k, -75, 540); }, ndis::OID_PRIV_LINK_QUALITY,
                   Le32({50})},
        ChangeCase{"Rate", [](nlbuild::StandInKernel& k) { StationOf(k, -51, 110); }, ndis::OID_GEN_LINK_SPEED,
                   Le32({110000})},
        ChangeCase{"AccessPoint",
                   [](nlbuild::StandInKernel& k) {
                       k.Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN,
                                {0, {nlbuild::ScanReply(Associated(kOtherAccessPoint, "roamed"))}});
                   },
                   ndis::OID_PRIV_BSSID, std::vector<std::uint8_t>(kOtherAccessPoint.begin(), kOtherAccessPoint.end())},
        ChangeCase{"Ssid",
                   [](nlbuild::StandInKernel& k) {
                       k.Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN,
                                {0, {nlbuild::ScanReply(Associated(kOtherAccessPoint, "roamed"))}});
                   },
                   ndis::OID_PRIV_SSID, SsidRecord("roamed")},
        ChangeCase{"Disconnected",
                   [](nlbuild::StandInKernel& k) {
                       k.Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN, {0, {}});
                   },
                   ndis::OID_GEN_MEDIA_CONNECT_STATUS, Le32({1})},
        ChangeCase{"Channel",
                   [](nlbuild::StandInKernel& k) {
                       nlbuild::Interface moved;
                       moved.frequencyMhz = 2462;
                       k.Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, {0, {nlbuild::InterfaceReply(moved)}});
                   },
                   ndis::OID_PRIV_CONFIGURATION, Le32({32, 100, 0, 2462000, 16, 0, 0, 0})}),
    [](const testing::TestParamInfo<ChangeCase>& change) { return std::string(change.param.name); });

TEST_F(LinuxMiniportTest, ScanEndShowsItsResultsAtOnce)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN,
                   {0, {nlbuild::ScanReply(Associated(kOtherAccessPoint, "roamed"))}});
    miniport->ScanEnded();
    EXPECT_EQ(ndis::get_le32(Query(ndis::OID_PRIV_BSSID_LIST, ndis::BSSID_LIST_LENGTH).data, 0), 1u);
    EXPECT_EQ(Query(ndis::OID_PRIV_BSSID, 6).data,
              std::vector<std::uint8_t>(kOtherAccessPoint.begin(), kOtherAccessPoint.end()));
}

// The link's BSS is the last one the kernel has a status with, wherever it stands in the dump.
TEST_F(LinuxMiniportTest, LinkIsTheLastBssTheKernelHasAStatusWith)
{
    Start(nlbuild::AnswerAssociatedLaptop);
    nlbuild::Bss authenticated = Associated({0x00, 0x11, 0x22, 0x33, 0x44, 0x01}, "first");
    authenticated.status = NL80211_BSS_STATUS_AUTHENTICATED;
    nlbuild::Bss neighbour = nlbuild::NewBss({0x00, 0x11, 0x22, 0x33, 0x44, 0x02}, nlbuild::Elements("next", {}));
    std::vector<nlbuild::NetlinkMessage> dump = {nlbuild::ScanReply(neighbour), nlbuild::ScanReply(authenticated),
                                                 nlbuild::ScanReply(neighbour)};
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN, {0, dump});
    LetTheAnswersGoStale();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 6u);
    EXPECT_EQ(Query(ndis::OID_PRIV_SSID, ndis::SSID_RECORD_LENGTH).data, SsidRecord("first"));

    dump.push_back(nlbuild::ScanReply(Associated(kOtherAccessPoint, "last")));
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_SCAN, {0, dump});
    LetTheAnswersGoStale();
    EXPECT_EQ(QueryWord(ndis::OID_PRIV_LINK_STATE), 7u);
    EXPECT_EQ(Query(ndis::OID_PRIV_SSID, ndis::SSID_RECORD_LENGTH).data, SsidRecord("last"));
    EXPECT_EQ(ndis::get_le32(Query(ndis::OID_PRIV_BSSID_LIST, ndis::BSSID_LIST_LENGTH).data, 0), 4u);
}

} // namespace
