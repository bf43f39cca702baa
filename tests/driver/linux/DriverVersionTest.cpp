// The vendor driver version OID from the interface's ethtool driver information.
#include "driver/linux/DriverVersion.h"
#include "driver/linux/LinuxMiniport.h"

#include "KernelMessages.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct VersionCase {
    const char* name;
    std::string version;
    std::uint32_t word;
};

class VendorVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VendorVersionTest, IsTheFirstMajorAndMinor)
{
    EXPECT_EQ(driver::kernel::VendorVersionWord(GetParam().version), GetParam().word) << GetParam().version;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VendorVersionTest,
    testing::Values(VersionCase{"DistributionKernel", "6.1.0-13-amd64", 0x00060001},
                    VersionCase{"MajorMinor", "5.4", 0x00050004}, VersionCase{"Backports", "backports-1.2", 0x00010002},
                    VersionCase{"Empty", "", 0}, VersionCase{"MajorAlone", "7", 0x00070000},
                    VersionCase{"DotWithoutMinor", "3.x", 0x00030000}, VersionCase{"NoNumber", "unknown", 0},
                    VersionCase{"Largest", "65535.65535", 0xFFFFFFFF}, VersionCase{"MajorTooLarge", "65536.1", 0},
                    VersionCase{"MinorTooLarge", "1.70000", 0}, VersionCase{"ManyDigits", "99999999999999999999.1", 0}),
    [](const testing::TestParamInfo<VersionCase>& c) { return c.param.name; });

TEST(DriverInfoTest, VersionIsReadUpToItsZeroAndWithinTheRecord)
{
    auto record = nlbuild::DriverInfoRecord("iwlwifi", "6.1.0-13-amd64");
    EXPECT_EQ(driver::kernel::DriverInfoVersion(record), "6.1.0-13-amd64");
    // A version that fills its field without a terminating zero ends with the field.
    auto full = nlbuild::DriverInfoRecord("d", "");
    std::fill_n(full.begin() + 36, 32, static_cast<std::uint8_t>('9'));
    EXPECT_EQ(driver::kernel::DriverInfoVersion(full), std::string(32, '9'));
    record.resize(40);
    EXPECT_EQ(driver::kernel::DriverInfoVersion(record), "");
}

class DriverVersionOidTest : public testing::Test {
protected:
    driver::MiniportReply Query()
    {
        auto nl80211 = std::make_shared<driver::kernel::Nl80211>(kernel);
        driver::kernel::LinuxMiniportHooks hooks;
        hooks.notice = [this](const std::string& text) { notices.push_back(text); };
        hooks.removed = [this] { ++removals; };
        driver::kernel::LinuxMiniport miniport(nl80211, nl80211->Interfaces().value.at(0), hooks);
        driver::MiniportReply reply;
        miniport.Request({ndis::NDIS_REQUEST_QUERY, ndis::OID_GEN_VENDOR_DRIVER_VERSION, 4,
                          std::vector<std::uint8_t>(4)},
                         [&](driver::MiniportReply r) { reply = std::move(r); });
        return reply;
    }

    std::shared_ptr<nlbuild::StandInKernel> kernel = std::make_shared<nlbuild::StandInKernel>();
    std::vector<std::string> notices;
    int removals = 0;
};

TEST_F(DriverVersionOidTest, AnswersTheMajorAndMinorOfTheDriversVersion)
{
    nlbuild::AnswerAssociatedLaptop(*kernel);
    const auto reply = Query();
    ASSERT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(ndis::get_le32(reply.data, 0), 0x00060001u);
}

TEST_F(DriverVersionOidTest, FailsWhenTheKernelCannotTellAndIsRemovalWhenTheInterfaceIsGone)
{
    nlbuild::AnswerIdleInterface(*kernel);
    EXPECT_EQ(Query().status, ndis::NDIS_STATUS_FAILURE);
    EXPECT_EQ(removals, 0);
    kernel->driverInfo["wlan0"] = {-ENODEV, {}};
    EXPECT_EQ(Query().status, ndis::NDIS_STATUS_ADAPTER_REMOVED);
    EXPECT_EQ(removals, 1);
    // A record too short to hold a version reads as no version.
    kernel->driverInfo["wlan0"] = {0, {{1, 2, 3}}};
    const auto reply = Query();
    ASSERT_EQ(reply.status, ndis::NDIS_STATUS_SUCCESS);
    EXPECT_EQ(ndis::get_le32(reply.data, 0), 0u);
    EXPECT_TRUE(notices.empty());
}

} // namespace
