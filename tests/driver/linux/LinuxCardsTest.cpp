#include "driver/linux/LinuxCards.h"

#include "KernelMessages.h"

#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cerrno>

namespace {

using driver::kernel::BindLinuxCards;

TEST(LinuxCardsTest, EachInterfaceIsABindingUnderItsName)
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::Interface second;
    second.ifindex = 7;
    second.name = "wlp2s0";
    kernel->Answer(NETLINK_GENERIC, nlbuild::kFamilyRequest, {0, {nlbuild::FamilyReply()}});
    kernel->Answer(NETLINK_GENERIC, NL80211_CMD_GET_INTERFACE, {0, {nlbuild::InterfaceReply({}), nlbuild::InterfaceReply(second)}});
    auto host = std::make_shared<driver::DriverHost>();
    const auto cards = BindLinuxCards(host, {kernel, false, {}});
    EXPECT_EQ(cards.error, "");
    EXPECT_EQ(cards.bindings, (std::vector<std::u16string>{u"wlan0", u"wlp2s0"}));
    EXPECT_EQ(host->Bindings(), cards.bindings);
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
    testing::Values(NoCardCase{"NoFamily", {-ENOENT, {}}, {}, "no wireless interface found: the kernel offers no nl80211 (No such file or directory)"},
                    NoCardCase{"NoInterface", {0, {nlbuild::FamilyReply()}}, {0, {}}, "no wireless interface found: the kernel reports none"},
                    NoCardCase{"ListRefused", {0, {nlbuild::FamilyReply()}}, {-EIO, {}},
                               "no wireless interface found: the kernel did not list them (Input/output error)"}),
    [](const testing::TestParamInfo<NoCardCase>& c) { return c.param.name; });

} // namespace
