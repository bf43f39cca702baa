// The radio switch OID over the phy's rfkill switch, with a stand-in rfkill device.
#include "driver/linux/LinuxMiniport.h"
#include "driver/linux/Rfkill.h"

#include "KernelMessages.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <gtest/gtest.h>

#include "driver/linux/Messages.h"

#include <linux/netlink.h>
#include <linux/rfkill.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <cerrno>

namespace {

using driver::MiniportReply;
using driver::MiniportRequest;
using nlbuild::RfkillEventRecord;
using nlbuild::RfkillSwitch;

constexpr std::uint32_t kSwitch = 4;

class RadioSwitchTest : public testing::Test {
protected:
    RadioSwitchTest()
    {
        nlbuild::AnswerIdleInterface(*kernel);
        kernel->rfkillOfPhy = {{0, kSwitch}};
        kernel->rfkillWriteError = 0;
        auto nl80211 = std::make_shared<driver::kernel::Nl80211>(kernel);
        driver::kernel::LinuxMiniportHooks hooks;
        hooks.notice = [this](const std::string& text) { notices.push_back(text); };
        hooks.clock = std::make_shared<driver::ManualClock>();
        miniport = std::make_shared<driver::kernel::LinuxMiniport>(nl80211, nl80211->Interfaces().value.at(0), hooks);
    }

    void SwitchIs(bool soft, bool hard)
    {
        kernel->rfkillRead = {0,
                              {RfkillEventRecord({1, RFKILL_TYPE_BLUETOOTH, RFKILL_OP_ADD, false, false}),
                               RfkillEventRecord({kSwitch, RFKILL_TYPE_WLAN, RFKILL_OP_ADD, soft, hard})}};
    }

    MiniportReply Send(const MiniportRequest& request)
    {
        MiniportReply reply;
        miniport->Request(request, [&](MiniportReply r) { reply = std::move(r); });
        return reply;
    }
    MiniportReply Switch(std::uint32_t word)
    {
        std::vector<std::uint8_t> data(4);
        ndis::put_le32(data, 0, word);
        return Send({ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_RADIO_SWITCH, 4, data});
    }
    MiniportReply Query()
    {
        return Send({ndis::NDIS_REQUEST_QUERY, ndis::OID_PRIV_RADIO_SWITCH, 4, std::vector<std::uint8_t>(4)});
    }
    std::uint32_t Radio()
    {
        const MiniportReply reply = Query();
        EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
        return reply.data.size() == 4 ? ndis::get_le32(reply.data, 0) : 0xDEADBEEF;
    }
    // The soft block the last write asked for.
    std::optional<bool> Written() const
    {
        if (kernel->rfkillWrites.empty())
            return std::nullopt;
        const auto event = driver::kernel::ParseRfkillEvent(kernel->rfkillWrites.back());
        EXPECT_TRUE(event);
        EXPECT_EQ(event->index, kSwitch);
        EXPECT_EQ(event->type, RFKILL_TYPE_WLAN);
        EXPECT_EQ(event->op, RFKILL_OP_CHANGE);
        return event->soft;
    }

    std::shared_ptr<nlbuild::StandInKernel> kernel = std::make_shared<nlbuild::StandInKernel>();
    std::shared_ptr<driver::kernel::LinuxMiniport> miniport;
    std::vector<std::string> notices;
};

TEST_F(RadioSwitchTest, OffAndOnSetTheSoftBlockOfThePhysSwitch)
{
    SwitchIs(false, false);
    EXPECT_EQ(Radio(), 1u);
    ASSERT_EQ(Switch(0).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Written(), true);
    EXPECT_EQ(Radio(), 0u);
    ASSERT_EQ(Switch(1).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Written(), false);
    EXPECT_EQ(Radio(), 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(RadioSwitchTest, HardBlockedRadioIsOffAndCannotBeSwitchedOn)
{
    SwitchIs(false, true);
    EXPECT_EQ(Radio(), 0u);
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_FALSE(Written());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("hard block"), std::string::npos) << notices[0];
    // Off is still a soft block the kernel keeps for when the switch is turned on.
    EXPECT_EQ(Switch(0).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(Written(), true);
}

TEST_F(RadioSwitchTest, PhyWithoutSwitchIsOnAndCannotBeSwitched)
{
    SwitchIs(false, false);
    kernel->rfkillOfPhy.clear();
    EXPECT_EQ(Radio(), 1u);
    EXPECT_EQ(Switch(0).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_FALSE(Written());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("no rfkill switch"), std::string::npos) << notices[0];

    // Nor when the kernel has no rfkill device at all, or no longer lists the switch.
    kernel->rfkillOfPhy = {{0, kSwitch}};
    kernel->rfkillRead = {-ENOENT, {}};
    EXPECT_EQ(Radio(), 1u);
    EXPECT_EQ(Switch(0).status, ndis::NDIS_STATUS_NOT_SUPPORTED);
    kernel->rfkillRead = {0,
                          {RfkillEventRecord({kSwitch, RFKILL_TYPE_WLAN, RFKILL_OP_ADD, true, false}),
                           RfkillEventRecord({kSwitch, RFKILL_TYPE_WLAN, RFKILL_OP_DEL, true, false})}};
    EXPECT_EQ(Radio(), 1u);
    EXPECT_FALSE(Written());
}

TEST_F(RadioSwitchTest, WriteRefusedForLackOfRightsIsToldOnce)
{
    SwitchIs(true, false);
    kernel->rfkillWriteError = -EACCES;
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(kernel->rfkillWrites.size(), 2u);
    EXPECT_EQ(Radio(), 0u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("write access to /dev/rfkill"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("wlan-driverd --card linux"), std::string::npos) << notices[0];

    // The right to read is another right, told once of its own.
    kernel->rfkillRead = {-EACCES, {}};
    EXPECT_EQ(Query().status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(Query().status, ndis::NDIS_STATUS_FAILURE);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find("read access to /dev/rfkill"), std::string::npos) << notices[1];
}

// The kernel takes an interface down when its radio is blocked and leaves it down when it is unblocked.
class RadioUpStateTest : public RadioSwitchTest {
protected:
    void InterfaceIsUp(bool up)
    {
        nlbuild::Counters counters;
        counters.up = up;
        kernel->Answer(NETLINK_ROUTE, RTM_GETLINK, {0, {nlbuild::LinkReply(counters)}});
    }
    std::size_t BroughtUp() const
    {
        std::size_t count = 0;
        for (const auto& [protocol, request] : kernel->requests()) {
            const auto flags = driver::kernel::LinkFlags(request);
            count += protocol == NETLINK_ROUTE && request.size() >= NLMSG_HDRLEN &&
                reinterpret_cast<const nlmsghdr*>(request.data())->nlmsg_type == RTM_NEWLINK && flags &&
                (*flags & IFF_UP) != 0;
        }
        return count;
    }
};

TEST_F(RadioUpStateTest, SwitchingOnBringsBackTheUpStateTheBlockTookAway)
{
    SwitchIs(false, false);
    InterfaceIsUp(true);
    kernel->Answer(NETLINK_ROUTE, RTM_NEWLINK, {0, {}});
    ASSERT_EQ(Switch(0).status, ndis::NDIS_STATUS_SUCCESS);
    InterfaceIsUp(false);
    ASSERT_EQ(Switch(1).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(BroughtUp(), 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(RadioUpStateTest, InterfaceThatWasDownBeforeTheBlockStaysDown)
{
    SwitchIs(false, false);
    InterfaceIsUp(false);
    ASSERT_EQ(Switch(0).status, ndis::NDIS_STATUS_SUCCESS);
    ASSERT_EQ(Switch(1).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(BroughtUp(), 0u);
}

TEST_F(RadioUpStateTest, BlockedElsewhereIsBroughtUpAndARefusalIsToldOnce)
{
    SwitchIs(true, false);
    InterfaceIsUp(false);
    kernel->Answer(NETLINK_ROUTE, RTM_NEWLINK, {-EPERM, {}});
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_SUCCESS);
    // A radio already on has nothing to bring back.
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(BroughtUp(), 1u);
    SwitchIs(true, false);
    EXPECT_EQ(Switch(1).status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(BroughtUp(), 2u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("stays down"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("CAP_NET_ADMIN"), std::string::npos) << notices[0];
}

TEST_F(RadioSwitchTest, WrongWordOrLengthIsRefusedBeforeTheDevice)
{
    SwitchIs(false, false);
    EXPECT_EQ(Switch(2).status, ndis::NDIS_STATUS_INVALID_DATA);
    const MiniportReply shortSet = Send({ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_RADIO_SWITCH, 2, {1, 0}});
    EXPECT_EQ(shortSet.status, ndis::NDIS_STATUS_INVALID_LENGTH);
    EXPECT_EQ(shortSet.bytesNeeded, 4u);
    EXPECT_FALSE(Written());
}

struct EventCase {
    const char* name;
    std::size_t length;
    std::optional<bool> soft; // nothing: the event is not read
};

class RfkillEventTest : public testing::TestWithParam<EventCase> {};

// The kernel writes the event at the length of its version: the first 8 bytes are read, a longer event's
// tail is left, a shorter one is not an event.
TEST_P(RfkillEventTest, IsReadAsFarAsTheFirstVersion)
{
    const auto record = RfkillEventRecord({7, RFKILL_TYPE_WLAN, RFKILL_OP_CHANGE, true, false}, GetParam().length);
    const auto event = driver::kernel::ParseRfkillEvent(record);
    ASSERT_EQ(event.has_value(), GetParam().soft.has_value());
    if (event) {
        EXPECT_EQ(event->index, 7u);
        EXPECT_EQ(event->soft, *GetParam().soft);
        EXPECT_FALSE(event->hard);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RfkillEventTest,
                         testing::Values(EventCase{"FirstVersion", 8, true}, EventCase{"WithReasons", 9, true},
                                         EventCase{"Longer", 32, true}, EventCase{"Short", 7, std::nullopt},
                                         EventCase{"Empty", 0, std::nullopt}),
                         [](const testing::TestParamInfo<EventCase>& c) { return c.param.name; });

} // namespace
