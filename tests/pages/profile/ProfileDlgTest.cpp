// The Configuration dialog on a scripted card: what it loads in each mode, how the network type enables
// its controls, and the fixed setting "Apply" sends.
#include "pages/CProfileDlg.h"

#include "platform/framework/Automation.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "resources/ConfigurationTemplate141Ids.h"
#include "resources/Resources.h"
#include "tests/support/AdapterTest.h"
#include "tests/support/CardRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace automation = fw::automation;
using namespace resources::configuration_template141;

constexpr std::uint32_t kChannel6 = 2437000;
constexpr std::uint32_t kChannel36 = 5180000;

// The card starts as an infrastructure station on "HomeNet", channel 6, desired rate 2 Mbps.
class ProfileDlgTest : public AdapterTest {
protected:
    ProfileDlgTest()
    {
        resources::RegisterAll();
        card->AnswerWord(ndis::OID_PRIV_DEVICE_ROLE, 1);
        card->AnswerWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE, 1);
        card->Answer(ndis::OID_PRIV_SSID, SsidRecord("HomeNet"));
        card->Answer(ndis::OID_PRIV_CONFIGURATION, ConfigurationRecord(kChannel6));
        card->Answer(ndis::OID_PRIV_DESIRED_RATES, {4, 0, 0, 0, 0, 0, 0, 0});
    }

    ~ProfileDlgTest() override { dlg.DestroyWindow(); }

    void Open(int mode, bool withAdapter = true)
    {
        dlg.Attach(withAdapter ? adapter.get() : nullptr, nullptr);
        dlg.m_nMode = mode;
        ASSERT_TRUE(dlg.Create(CProfileDlg::IDD));
        dlg.ShowWindow(SW_SHOW);
    }

    automation::ControlState Control(int id) { return automation::Control(&dlg, id); }

    std::vector<std::uint32_t> RequestedOids() const
    {
        std::vector<std::uint32_t> oids;
        for (const RecordedRequest& request : card->Requests())
            oids.push_back(request.oid);
        return oids;
    }

    fw::VirtualLoop loop;
    CProfileDlg dlg;
};

TEST_F(ProfileDlgTest, EditingLoadsTheCurrentSettingInItsOrder)
{
    Open(CProfileDlg::MODE_EDIT);

    EXPECT_EQ(Control(IDC_SSID).text, CString(u"HomeNet"));
    EXPECT_EQ(Control(IDC_NETWORK_TYPE).selection, 0);
    EXPECT_EQ(Control(IDC_CHANNEL).selection, 5);
    EXPECT_EQ(Control(IDC_DESIRED_RATE).selection, 2);
    EXPECT_TRUE(Control(IDC_PROFILE_NAME).text.IsEmpty());
    EXPECT_FALSE(Control(IDC_PROFILE_NAME).enabled);
    EXPECT_THAT(RequestedOids(),
                ElementsAre(ndis::OID_PRIV_DEVICE_ROLE, ndis::OID_PRIV_INFRASTRUCTURE_MODE,
                            ndis::OID_PRIV_DESIRED_RATES, ndis::OID_PRIV_SSID, ndis::OID_PRIV_DEVICE_ROLE,
                            ndis::OID_PRIV_INFRASTRUCTURE_MODE, ndis::OID_PRIV_CONFIGURATION));
    for (const RecordedRequest& request : card->Requests())
        EXPECT_TRUE(request.IsQuery());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(ProfileDlgTest, TheListsHoldTheNetworkTypesRatesAndChannelsOneTo14)
{
    Open(CProfileDlg::MODE_EDIT);

    EXPECT_THAT(Control(IDC_NETWORK_TYPE).items,
                ElementsAre(CString(u"Infrastructure"), CString(u"Ad hoc"), CString(u"AP Mode")));
    EXPECT_THAT(Control(IDC_DESIRED_RATE).items,
                ElementsAre(CString(u"Automatic"), CString(u"1 Mbps"), CString(u"2 Mbps"), CString(u"5.5 Mbps"),
                            CString(u"11 Mbps")));
    std::vector<CString> channels;
    for (int channel = 1; channel <= 14; ++channel)
        channels.push_back(FormatString(u"%d", channel));
    EXPECT_EQ(Control(IDC_CHANNEL).items, channels);
}

TEST_F(ProfileDlgTest, ADriverWithoutTheAccessPointRoleOffersOnlyTheStationTypes)
{
    card->AnswerStatus(ndis::OID_PRIV_DEVICE_ROLE, ndis::NDIS_STATUS_NOT_SUPPORTED);
    Open(CProfileDlg::MODE_EDIT);
    EXPECT_THAT(Control(IDC_NETWORK_TYPE).items, ElementsAre(CString(u"Infrastructure"), CString(u"Ad hoc")));
    EXPECT_EQ(Control(IDC_NETWORK_TYPE).selection, 0);
}

TEST_F(ProfileDlgTest, AChannelAbove14LeavesTheChannelListWithoutASelection)
{
    card->Answer(ndis::OID_PRIV_CONFIGURATION, ConfigurationRecord(kChannel36));
    Open(CProfileDlg::MODE_EDIT);
    EXPECT_EQ(Control(IDC_CHANNEL).selection, -1);
    EXPECT_EQ(dlg.m_nChannelIndex, 35);
}

TEST_F(ProfileDlgTest, AFailedChannelQueryStillTakesOneOffTheIndex)
{
    card->AnswerStatus(ndis::OID_PRIV_CONFIGURATION, ndis::NDIS_STATUS_FAILURE);
    dlg.m_nChannelIndex = 3;
    Open(CProfileDlg::MODE_EDIT);
    EXPECT_EQ(dlg.m_nChannelIndex, 2);
    EXPECT_EQ(Control(IDC_CHANNEL).selection, 2);
}

struct LoadedTypeCase {
    const char* name;
    std::uint32_t role;
    std::uint32_t infrastructure;
    int type;
    bool channelEnabled;
    bool checkBoxShown;
};

class LoadedTypeTest : public ProfileDlgTest, public ::testing::WithParamInterface<LoadedTypeCase> {};

TEST_P(LoadedTypeTest, TheLoadedNetworkTypeSetsTheControls)
{
    card->AnswerWord(ndis::OID_PRIV_DEVICE_ROLE, GetParam().role);
    card->AnswerWord(ndis::OID_PRIV_INFRASTRUCTURE_MODE, GetParam().infrastructure);
    Open(CProfileDlg::MODE_EDIT);

    EXPECT_EQ(Control(IDC_NETWORK_TYPE).selection, GetParam().type);
    EXPECT_EQ(Control(IDC_CHANNEL).enabled, GetParam().channelEnabled);
    EXPECT_EQ(Control(IDC_HIDDEN_SSID).visible, GetParam().checkBoxShown);
    EXPECT_TRUE(Control(IDC_APPLY).enabled);
}

INSTANTIATE_TEST_SUITE_P(Types, LoadedTypeTest,
                         ::testing::Values(LoadedTypeCase{"Infrastructure", 1, 1, 0, false, false},
                                           LoadedTypeCase{"AdHoc", 1, 0, 1, true, false},
                                           LoadedTypeCase{"AccessPoint", 2, 1, 2, true, true}),
                         [](const ::testing::TestParamInfo<LoadedTypeCase>& tested) {
                             return std::string(tested.param.name);
                         });

struct ChoiceCase {
    const char* name;
    bool ssidLoaded;
    int choice;
    bool applyEnabled;
    bool checkBoxShown;
    bool channelEnabled;
};

class NetworkTypeChoiceTest : public ProfileDlgTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The SSID that counts is the one loaded: typing one does not enable "Apply" for an access point.
TEST_P(NetworkTypeChoiceTest, ChoosingANetworkTypeSetsTheControls)
{
    if (!GetParam().ssidLoaded)
        card->Answer(ndis::OID_PRIV_SSID, SsidRecord(""));
    Open(CProfileDlg::MODE_EDIT);
    ASSERT_TRUE(automation::TypeText(&dlg, IDC_SSID, CString(u"Typed")));
    ASSERT_TRUE(automation::ChooseComboIndex(&dlg, IDC_NETWORK_TYPE, GetParam().choice));

    EXPECT_EQ(Control(IDC_APPLY).enabled, GetParam().applyEnabled);
    EXPECT_EQ(Control(IDC_HIDDEN_SSID).visible, GetParam().checkBoxShown);
    EXPECT_EQ(Control(IDC_CHANNEL).enabled, GetParam().channelEnabled);
}

INSTANTIATE_TEST_SUITE_P(Choices, NetworkTypeChoiceTest,
                         ::testing::Values(ChoiceCase{"Infrastructure", true, 0, true, false, false},
                                           ChoiceCase{"AdHoc", true, 1, true, false, true},
                                           ChoiceCase{"AccessPoint", true, 2, true, true, true},
                                           ChoiceCase{"AccessPointWithoutSsid", false, 2, false, true, true},
                                           ChoiceCase{"AdHocWithoutSsid", false, 1, true, false, true}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(ProfileDlgTest, AnEmptySsidFromTheCardIsTakenFromTheStore)
{
    card->Answer(ndis::OID_PRIV_SSID, SsidRecord(""));
    ASSERT_TRUE(TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, u"Ssid", u"Stored"));
    Open(CProfileDlg::MODE_EDIT);
    EXPECT_EQ(Control(IDC_SSID).text, CString(u"Stored"));
    EXPECT_THAT(prompts.texts, IsEmpty());
}

struct SsidModeCase {
    const char* name;
    int mode;
    const char16_t* shown;
    std::size_t ssidQueries;
};

class SsidModeTest : public ProfileDlgTest, public ::testing::WithParamInterface<SsidModeCase> {};

// An SSID already in the member is kept when editing and read again in mode 6.
TEST_P(SsidModeTest, AnSsidAlreadySetIsReadAgainOnlyInMode6)
{
    dlg.m_strSsid = u"Earlier";
    Open(GetParam().mode);
    EXPECT_EQ(Control(IDC_SSID).text, CString(GetParam().shown));
    EXPECT_EQ(card->Requests(ndis::OID_PRIV_SSID).size(), GetParam().ssidQueries);
}

INSTANTIATE_TEST_SUITE_P(Modes, SsidModeTest,
                         ::testing::Values(SsidModeCase{"Edit", CProfileDlg::MODE_EDIT, u"Earlier", 0},
                                           SsidModeCase{"Reread", CProfileDlg::MODE_REREAD, u"HomeNet", 1},
                                           SsidModeCase{"Other", 3, u"Earlier", 0}),
                         [](const ::testing::TestParamInfo<SsidModeCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(ProfileDlgTest, ANewProfileLoadsNothingAndIsSaved)
{
    Open(CProfileDlg::MODE_NEW);

    EXPECT_EQ(automation::Caption(&dlg), CString(u"Profile editing"));
    EXPECT_EQ(Control(IDC_APPLY).text, CString(u"Save"));
    EXPECT_EQ(Control(IDC_PROFILE_NAME).text, CString(u"Profile1"));
    EXPECT_TRUE(Control(IDC_PROFILE_NAME).enabled);
    EXPECT_TRUE(Control(IDC_SSID).text.IsEmpty());
    EXPECT_EQ(Control(IDC_CHANNEL).selection, 0);
    EXPECT_FALSE(Control(IDC_CHANNEL).enabled);
    // Only the access-point role check of the network type list asks the card.
    EXPECT_THAT(RequestedOids(), ElementsAre(ndis::OID_PRIV_DEVICE_ROLE, ndis::OID_PRIV_INFRASTRUCTURE_MODE));
}

TEST_F(ProfileDlgTest, ANewProfileKeepsANameAlreadyGiven)
{
    dlg.m_strProfileName = u"Office";
    Open(CProfileDlg::MODE_NEW);
    EXPECT_EQ(Control(IDC_PROFILE_NAME).text, CString(u"Office"));
}

TEST_F(ProfileDlgTest, ARestrictedEditLocksTheSsidTypeAndChannelAndResetsTheRate)
{
    dlg.m_strSsid = u"Fixed";
    dlg.m_nNetworkType = 1;
    dlg.m_nDesiredRate = 3;
    Open(CProfileDlg::MODE_RESTRICTED);

    EXPECT_TRUE(Control(IDC_PROFILE_NAME).enabled);
    EXPECT_FALSE(automation::TypeText(&dlg, IDC_SSID, CString(u"Other")));
    EXPECT_EQ(Control(IDC_SSID).text, CString(u"Fixed"));
    EXPECT_FALSE(Control(IDC_NETWORK_TYPE).enabled);
    EXPECT_FALSE(Control(IDC_CHANNEL).enabled);
    EXPECT_EQ(Control(IDC_DESIRED_RATE).selection, 0);
    EXPECT_EQ(Control(IDC_NETWORK_TYPE).selection, 1);
    EXPECT_THAT(RequestedOids(), ElementsAre(ndis::OID_PRIV_DEVICE_ROLE, ndis::OID_PRIV_INFRASTRUCTURE_MODE));
}

// Whatever the lists show, the card gets infrastructure mode, automatic authentication and rate, WEP off
// and the SSID loaded, in that order; each setter stores its driver parameter.
TEST_F(ProfileDlgTest, ApplySendsTheFixedSettingWithTheLoadedSsid)
{
    Open(CProfileDlg::MODE_EDIT);
    ASSERT_TRUE(automation::ChooseComboIndex(&dlg, IDC_NETWORK_TYPE, 1));
    ASSERT_TRUE(automation::ChooseComboIndex(&dlg, IDC_DESIRED_RATE, 4));
    ASSERT_TRUE(automation::TypeText(&dlg, IDC_SSID, CString(u"Typed")));
    card->ClearRequests();

    ASSERT_TRUE(automation::Click(&dlg, IDC_APPLY));

    std::vector<RecordedRequest> const requests = card->Requests();
    ASSERT_EQ(requests.size(), 6u);
    auto const expect = [&requests](std::size_t i, std::uint32_t oid, const Bytes& data) {
        EXPECT_TRUE(requests[i].IsSet()) << i;
        EXPECT_EQ(requests[i].oid, oid) << i;
        EXPECT_EQ(requests[i].data, data) << i;
    };
    expect(0, ndis::OID_PRIV_DEVICE_ROLE, Le32(1));
    expect(1, ndis::OID_PRIV_INFRASTRUCTURE_MODE, Le32(1));
    expect(2, ndis::OID_PRIV_AUTH_MODE, Le32(2));
    expect(3, ndis::OID_PRIV_DESIRED_RATES, Bytes{2, 4, 11, 22, 0, 0, 0, 0});
    expect(4, ndis::OID_PRIV_WEP_SWITCH, Le32(1));
    expect(5, ndis::OID_PRIV_SSID, SsidRecord("HomeNet"));
    EXPECT_EQ(StoredText(u"BssType"), u"1");
    EXPECT_EQ(StoredText(u"DeviceType"), u"1");
    EXPECT_EQ(StoredText(u"AuthType"), u"2");
    EXPECT_EQ(StoredText(u"Ssid"), u"HomeNet");
    EXPECT_THAT(prompts.texts, IsEmpty());
    EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(ProfileDlgTest, AFailedSsidIsReportedByTheAdapterAndTheDialogStaysOpen)
{
    Open(CProfileDlg::MODE_EDIT);
    auto const fault = card->Fail(ndis::OID_PRIV_SSID, ndis::NDIS_STATUS_FAILURE, 1, Kind::Set);
    ASSERT_TRUE(automation::Click(&dlg, IDC_APPLY));
    EXPECT_TRUE(card->Fired(fault));
    EXPECT_THAT(prompts.texts, ElementsAre(CString(u"Failed to set SSID")));
    EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(ProfileDlgTest, WithoutAnAdapterNothingIsLoadedOrSent)
{
    dlg.m_strSsid = u"Kept";
    Open(CProfileDlg::MODE_EDIT, false);
    ASSERT_TRUE(automation::Click(&dlg, IDC_APPLY));
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_EQ(Control(IDC_SSID).text, CString(u"Kept"));
    EXPECT_EQ(Control(IDC_NETWORK_TYPE).items.size(), 3u);
    EXPECT_TRUE(Control(IDC_PROFILE_NAME).enabled);
}

TEST_F(ProfileDlgTest, OkKeepsTheControlsInTheMembersForTheNextRun)
{
    Open(CProfileDlg::MODE_NEW);
    ASSERT_TRUE(automation::TypeText(&dlg, IDC_SSID, CString(u"Typed")));
    ASSERT_TRUE(automation::ChooseComboIndex(&dlg, IDC_NETWORK_TYPE, 2));
    dlg.OnOK();
    EXPECT_EQ(dlg.m_strSsid, CString(u"Typed"));
    EXPECT_EQ(dlg.m_nNetworkType, 2);
    EXPECT_EQ(dlg.m_strProfileName, CString(u"Profile1"));
}

} // namespace
} // namespace test
