// The kernel's card keeps the simulated card's request contract over the whole OID table: each OID that
// driver/linux/README.md lists answers in its directions with the table's fixed length and refuses any
// other length, and every other OID is not supported.
#include "driver/linux/LinuxMiniport.h"

#include "KernelMessages.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "tests/support/MiniportConformance.h"

#include <gtest/gtest.h>

#include <linux/nl80211.h>

#include <algorithm>

namespace {

using test::conformance::MiniportConformanceTest;

struct Answered {
    std::uint32_t oid;
    bool query;
    bool set;
};

// The README's table of the OIDs answered.
constexpr Answered kAnswered[] = {
    {ndis::OID_GEN_MEDIA_CONNECT_STATUS, true, false},
    {ndis::OID_PRIV_LINK_STATE, true, false},
    {ndis::OID_PRIV_SSID, true, false},
    {ndis::OID_PRIV_BSSID, true, false},
    {ndis::OID_PRIV_RSSI, true, false},
    {ndis::OID_GEN_LINK_SPEED, true, false},
    {ndis::OID_PRIV_LINK_QUALITY, true, false},
    {ndis::OID_PRIV_DEVICE_ROLE, true, false},
    {ndis::OID_PRIV_CONFIGURATION, true, false},
    {ndis::OID_PRIV_AP_INFO, true, false},
    {ndis::OID_PRIV_BSSID_LIST_SCAN, true, true},
    {ndis::OID_PRIV_BSSID_LIST, true, false},
    {ndis::OID_PRIV_INFRASTRUCTURE_MODE, true, false},
    {ndis::OID_PRIV_POWER_MODE, true, true},
    {ndis::OID_PRIV_RADIO_SWITCH, true, true},
    {ndis::OID_GEN_VENDOR_DRIVER_VERSION, true, false},
    {ndis::OID_GEN_XMIT_OK, true, false},
    {ndis::OID_GEN_RCV_OK, true, false},
    {ndis::OID_GEN_XMIT_ERROR, true, false},
    {ndis::OID_GEN_RCV_ERROR, true, false},
    {ndis::OID_PRIV_BYTES_SENT, true, false},
    {ndis::OID_PRIV_BYTES_RECEIVED, true, false},
    {ndis::OID_PRIV_STATISTICS, true, false},
    {ndis::OID_PRIV_RX_ERROR_COUNTS, true, false},
    {ndis::OID_PRIV_STATION_FIGURES, true, false},
    {ndis::OID_PRIV_SURVEY_DURATION, true, false},
    {ndis::OID_802_3_CURRENT_ADDRESS, true, false},
    {ndis::OID_GEN_MAXIMUM_TOTAL_SIZE, true, false},
    {ndis::OID_802_11_NETWORK_TYPE_IN_USE, true, false},
};

bool KernelAnswers(const ndis::OidInfo& info, std::uint32_t type)
{
    const auto* found = std::find_if(std::begin(kAnswered), std::end(kAnswered),
                                     [&](const Answered& a) { return a.oid == info.oid; });
    if (found == std::end(kAnswered))
        return false;
    return type == ndis::NDIS_REQUEST_QUERY ? found->query : found->set;
}

// The kernel's card on the stand-in kernel of an associated laptop. The refused requests never reach the
// kernel: no scan, no change of power saving, no write to the radio switch.
test::conformance::Subject KernelCardSubject()
{
    auto kernel = std::make_shared<nlbuild::StandInKernel>();
    nlbuild::AnswerAssociatedLaptop(*kernel);
    auto nl80211 = std::make_shared<driver::kernel::Nl80211>(kernel);
    const auto interfaces = nl80211->Interfaces();
    EXPECT_EQ(interfaces.value.size(), 1u);
    driver::kernel::LinuxMiniportHooks hooks;
    hooks.notice = [](const std::string&) {};
    hooks.clock = std::make_shared<driver::ManualClock>();
    auto miniport = std::make_shared<driver::kernel::LinuxMiniport>(nl80211, interfaces.value.at(0), hooks);
    return {miniport, KernelAnswers, [kernel] {
                const auto commands = kernel->Commands();
                EXPECT_EQ(std::count(commands.begin(), commands.end(), NL80211_CMD_TRIGGER_SCAN), 0);
                EXPECT_EQ(std::count(commands.begin(), commands.end(), NL80211_CMD_SET_POWER_SAVE), 0);
                EXPECT_TRUE(kernel->rfkillWrites.empty());
            }};
}

INSTANTIATE_TEST_SUITE_P(OidTable, MiniportConformanceTest,
                         testing::Values(test::conformance::Card{"KernelCard", KernelCardSubject}),
                         test::conformance::CardName);

// The scan's state and the radio switch are sets in the table; the kernel's card answers a query of
// them with one word too.
TEST(LinuxMiniportQueryOfASetTest, TheScanStateAndTheRadioSwitchAnswerAQueryOfOneWord)
{
    const test::conformance::Subject subject = KernelCardSubject();
    driver::Miniport& miniport = *subject.miniport;
    for (const std::uint32_t oid : {ndis::OID_PRIV_BSSID_LIST_SCAN, ndis::OID_PRIV_RADIO_SWITCH}) {
        SCOPED_TRACE(ndis::FindOid(oid)->comment);
        const driver::MiniportReply reply = test::conformance::Send(miniport, ndis::NDIS_REQUEST_QUERY, oid,
                                                                    std::vector<std::uint8_t>(4));
        EXPECT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
        EXPECT_EQ(reply.bytesDone, 4u);
        const driver::MiniportReply shortBuffer = test::conformance::Send(miniport, ndis::NDIS_REQUEST_QUERY, oid,
                                                                          std::vector<std::uint8_t>(3));
        EXPECT_EQ(shortBuffer.status, ndis::NDIS_STATUS_INVALID_LENGTH);
        EXPECT_EQ(shortBuffer.bytesNeeded, 4u);
    }
}

} // namespace
