// The IP and MAC fields, and "Set AP".
#include "StatusPageFixture.h"

#include "platform/framework/Automation.h"
#include "platform/win/IpHelper.h"
#include "platform/win/Launcher.h"
#include "platform/win/Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace test {
namespace {

using ::testing::IsEmpty;

TEST_F(StatusPageTest, TheIpFieldShowsTheAddressOfTheChosenAdapter)
{
    win::RegisterCardInterface(CString(u"OTHER1"), "10.1.1.1", {9, 9, 9, 9, 9, 9});
    Open();
    EXPECT_EQ(Text(IDC_IP), CString(u"192.168.7.20"));
    win::UnregisterCardInterface(CString(u"OTHER1"));
}

// The MAC address comes from the card itself, before and whatever the IP lookup finds.
TEST_F(StatusPageTest, AnAdapterMissingFromTheListLeavesTheIpEmptyButTheMacFilled)
{
    win::UnregisterCardInterface(CString(kTestBinding));
    win::RegisterCardInterface(CString(u"OTHER1"), "10.1.1.1", {9, 9, 9, 9, 9, 9});
    Open();
    loop.Advance(6000);
    EXPECT_EQ(Text(IDC_IP), CString());
    EXPECT_EQ(Text(IDC_MAC), CString(kMacText));
    win::UnregisterCardInterface(CString(u"OTHER1"));
}

TEST_F(StatusPageTest, AnAdapterThatLeavesTheListLeavesTheLastIpShown)
{
    Open();
    win::UnregisterCardInterface(CString(kTestBinding));
    loop.Advance(6000);
    EXPECT_EQ(Text(IDC_IP), CString(u"192.168.7.20"));
}

TEST_F(StatusPageTest, TheAdapterNameMustMatchExactly)
{
    win::UnregisterCardInterface(CString(kTestBinding));
    win::RegisterCardInterface(CString(u"wlan1"), "10.1.1.1", {9, 9, 9, 9, 9, 9});
    Open();
    EXPECT_EQ(Text(IDC_IP), CString());
    win::UnregisterCardInterface(CString(u"wlan1"));
}

class StatusSetApTest : public StatusPageTest {
protected:
    StatusSetApTest() : root(std::filesystem::path(store.Folder()) / "handheld")
    {
        std::filesystem::create_directories(root / "My Documents" / "CVWLAN_11B Utility");
        std::filesystem::create_directories(root / "Windows");
        win::SetHandheldRootFolder(root);
    }
    ~StatusSetApTest() override { win::SetHandheldRootFolder({}); }

    void WriteShortcut(const std::string& text)
    {
        std::ofstream(root / "My Documents" / "CVWLAN_11B Utility" / "callnetwork.lnk") << text;
    }

    std::filesystem::path root;
    win::LaunchRecorder launches;
};

TEST_F(StatusSetApTest, SetApOpensTheNetworkShortcut)
{
    WriteShortcut("18#\\Windows\\setap.exe");
    Open();
    ASSERT_TRUE(fw::automation::Click(&page, IDC_SET_AP));
    ASSERT_EQ(launches.launches.size(), 1u);
    EXPECT_EQ(std::filesystem::path(launches.launches[0].program), root / "Windows" / "setap.exe");
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(StatusSetApTest, AMissingShortcutIsNotReported)
{
    Open();
    ASSERT_TRUE(fw::automation::Click(&page, IDC_SET_AP));
    EXPECT_THAT(launches.launches, IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(StatusSetApTest, SetApWorksWithoutAnAdapter)
{
    WriteShortcut("18#\\Windows\\setap.exe");
    Open(false);
    ASSERT_TRUE(fw::automation::Click(&page, IDC_SET_AP));
    EXPECT_EQ(launches.launches.size(), 1u);
}

} // namespace
} // namespace test
