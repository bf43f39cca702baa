#include "driver/setup/LinuxCards.h"

#include "KernelMessages.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/nl80211.h>

#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/win/IpHelper.h"

#include <cerrno>
#include <optional>

namespace {

using driver::kernel::BindLinuxCards;

TEST(LinuxCardsTest, EachInterfaceIsABindingUnderItsName)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::Interface second;
    second.ifindex = 7;
    second.name = "wlp2s0";
    kernel->Answer(NETLINK_GENERIC, nlbuild::kFamilyRequest, {0, {nlbuild::FamilyReply()}});
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE,
                   {0, {nlbuild::InterfaceReply({}), nlbuild::InterfaceReply(second)}});
    auto host = std::make_shared<driver::DriverHost>();
    const auto cards = BindLinuxCards(host, {kernel, false, {}});
    EXPECT_EQ(cards.error, "");
    EXPECT_EQ(cards.bindings, (std::vector<std::u16string>{u"wlan0", u"wlp2s0"}));
    EXPECT_EQ(host->Bindings(), cards.bindings);
}

// An interface the kernel no longer knows leaves the host as a card taken out of its slot does.
TEST(LinuxCardsTest, InterfaceThatWentAwayLeavesTheHost)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerAssociatedLaptop(*kernel);
    auto host = std::make_shared<driver::DriverHost>();
    ASSERT_EQ(BindLinuxCards(host, {kernel, false, {}}).bindings.size(), 1u);

    std::optional<pcandis4::Reply> opened;
    pcandis4::Call open;
    open.op = pcandis4::Op::OpenAdapter;
    open.name = u"wlan0";
    host->Handle(open, [&](pcandis4::Reply reply) { opened = std::move(reply); });
    ASSERT_TRUE(opened && opened->result == 0);

    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, {-ENODEV, {}});
    std::optional<pcandis4::Reply> answered;
    const pcandis4::Call query = pcandis4::QueryCall(opened->value, ndis::OID_PRIV_SSID, ndis::SSID_RECORD_LENGTH);
    host->Handle(query, [&](pcandis4::Reply reply) { answered = std::move(reply); });
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->ndisStatus, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_TRUE(host->Bindings().empty());
}

struct NotificationCase {
    const char* name;
    int protocol;
    driver::kernel::NetlinkMessage message;
};

class RemovalNotificationTest : public testing::TestWithParam<NotificationCase> {};

// The kernel says an interface went away: the next request of any interface hears it, and that
// interface leaves the host without a request of its own reaching the kernel.
TEST_P(RemovalNotificationTest, InterfaceLeavesTheHostWhenTheKernelSaysSo)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerAssociatedLaptop(*kernel);
    nlbuild::Interface second;
    second.ifindex = 7;
    second.name = "wlp2s0";
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE,
                   {0, {nlbuild::InterfaceReply({}), nlbuild::InterfaceReply(second)}});
    auto host = std::make_shared<driver::DriverHost>();
    ASSERT_EQ(BindLinuxCards(host, {kernel, false, {}}).bindings.size(), 2u);
    const auto opened = [&](const char16_t* name) {
        std::optional<pcandis4::Reply> reply;
        pcandis4::Call open;
        open.op = pcandis4::Op::OpenAdapter;
        open.name = name;
        host->Handle(open, [&](pcandis4::Reply r) { reply = std::move(r); });
        EXPECT_TRUE(reply && reply->result == 0);
        return reply ? reply->value : 0;
    };
    const auto status = [&](std::uint32_t adapter) {
        std::optional<pcandis4::Reply> answered;
        const pcandis4::Call query = pcandis4::QueryCall(adapter, ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, 4);
        host->Handle(query, [&](pcandis4::Reply reply) { answered = std::move(reply); });
        return answered ? answered->ndisStatus : 0xDEADBEEF;
    };
    const std::uint32_t first = opened(u"wlan0");
    const std::uint32_t other = opened(u"wlp2s0");

    // Another machine's interface, or one of ours that is still there, changes nothing.
    kernel->notifications.emplace_back(NETLINK_ROUTE, nlbuild::DelLinkNotification(99));
    EXPECT_EQ(status(first), ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(host->Bindings().size(), 2u);

    kernel->notifications.emplace_back(GetParam().protocol, GetParam().message);
    const std::size_t asked = kernel->requests().size();
    EXPECT_EQ(status(first), ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(host->Bindings(), (std::vector<std::u16string>{u"wlan0"}));
    EXPECT_EQ(status(other), ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(kernel->requests().size(), asked);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalNotificationTest,
                         testing::Values(NotificationCase{"Nl80211DelInterface", NETLINK_GENERIC,
                                                          nlbuild::DelInterfaceNotification(7, "wlp2s0")},
                                         NotificationCase{"RtnetlinkDelLink", NETLINK_ROUTE,
                                                          nlbuild::DelLinkNotification(7)}),
                         [](const testing::TestParamInfo<NotificationCase>& c) { return c.param.name; });

// The kernel's cards are known as such to whoever lists the card interfaces, and hear the end of their
// scans: of their own interface only.
TEST(LinuxCardsTest, KernelCardHearsTheEndOfItsOwnScan)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerIdleInterface(*kernel);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_TRIGGER_SCAN, {0, {}});
    auto host = std::make_shared<driver::DriverHost>();
    ASSERT_EQ(BindLinuxCards(host, {kernel, false, {}}).bindings.size(), 1u);
    EXPECT_EQ(win::CardDriverOf(CString(u"wlan0")), win::CardDriver::Kernel);
    std::optional<pcandis4::Reply> reply;
    const auto call = [&](const pcandis4::Call& c) {
        reply.reset();
        host->Handle(c, [&](pcandis4::Reply r) { reply = std::move(r); });
        EXPECT_TRUE(reply);
        return reply ? *reply : pcandis4::Reply{};
    };
    pcandis4::Call open;
    open.op = pcandis4::Op::OpenAdapter;
    open.name = u"wlan0";
    const std::uint32_t adapter = call(open).value;
    const auto scanning = [&] {
        const pcandis4::Reply answer = call(pcandis4::QueryCall(adapter, ndis::OID_PRIV_BSSID_LIST_SCAN, 4));
        return answer.data.size() == 4 ? ndis::get_le32(answer.data, 0) : 0xDEADBEEF;
    };
    ASSERT_EQ(call(pcandis4::RequestCall(adapter, ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, {}))
                  .ndisStatus,
              ndis::NDIS_STATUS_SUCCESS);
    kernel->notifications.emplace_back(NETLINK_GENERIC, nlbuild::ScanEndedNotification(7));
    EXPECT_EQ(scanning(), 1u);
    kernel->notifications.emplace_back(NETLINK_GENERIC, nlbuild::ScanEndedNotification(3, true));
    EXPECT_EQ(scanning(), 0u);
}

struct NoCardCase {
    const char* name;
    driver::kernel::NetlinkReply family;
    driver::kernel::NetlinkReply interfaces;
    std::string error;
};

class NoCardTest : public testing::TestWithParam<NoCardCase> {};

TEST_P(NoCardTest, SaysNoWirelessInterfaceWasFound)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    kernel->Answer(NETLINK_GENERIC, nlbuild::kFamilyRequest, GetParam().family);
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, GetParam().interfaces);
    auto host = std::make_shared<driver::DriverHost>();
    const auto cards = BindLinuxCards(host, {kernel, false, {}});
    EXPECT_TRUE(cards.bindings.empty());
    EXPECT_TRUE(host->Bindings().empty());
    EXPECT_EQ(cards.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoCardTest,
    testing::Values(NoCardCase{"NoFamily",
                               {-ENOENT, {}},
                               {},
                               "no wireless interface found: the kernel offers no nl80211 (No such file or directory)"},
                    NoCardCase{"NoInterface",
                               {0, {nlbuild::FamilyReply()}},
                               {0, {}},
                               "no wireless interface found: the kernel reports none"},
                    NoCardCase{"ListRefused",
                               {0, {nlbuild::FamilyReply()}},
                               {-EIO, {}},
                               "no wireless interface found: the kernel did not list them (Input/output error)"}),
    [](const testing::TestParamInfo<NoCardCase>& c) { return c.param.name; });

} // namespace
