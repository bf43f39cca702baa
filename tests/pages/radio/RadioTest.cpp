// The Radio page over a scripted card and a temporary store: what activation shows of the stored values,
// and what each control writes to the store and sends to the card, in which order.
#include "pages/CRadio.h"

#include "platform/framework/Automation.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/VirtualLoop.h"
#include "platform/ndis/Oids.h"
#include "platform/win/IpHelper.h"
#include "resources/AboutTemplate129Ids.h"
#include "resources/RadioTemplate142Ids.h"
#include "resources/Resources.h"
#include "tests/support/AdapterTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Bytes;
using namespace resources::radio_template142;

// ---- The stored channel text --------------------------------------------------------------------------

struct ChannelCase {
    const char16_t* stored;
    std::optional<int> entry;
};

class ChannelTextTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTextTest, SelectsTheEntryOfTheStoredChannel)
{
    EXPECT_EQ(CRadio::ChannelEntryOf(GetParam().stored), GetParam().entry) << CString(GetParam().stored).ToUtf8();
}

INSTANTIATE_TEST_SUITE_P(Texts, ChannelTextTest,
                         ::testing::Values(ChannelCase{u"1", 0}, ChannelCase{u"7", 6}, ChannelCase{u"9", 8},
                                           ChannelCase{u"0", -1}, ChannelCase{u"x", -1}, ChannelCase{u"10", 9},
                                           ChannelCase{u"12", 11}, ChannelCase{u"13", 12},
                                           ChannelCase{u"14", std::nullopt}, ChannelCase{u"09", std::nullopt},
                                           ChannelCase{u"1x", std::nullopt}, ChannelCase{u" 7", std::nullopt},
                                           ChannelCase{u"100", std::nullopt}, ChannelCase{u"", std::nullopt}));

struct PowerCase {
    const char16_t* stored;
    std::optional<int> entry;
};

class PowerModeTextTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerModeTextTest, SelectsTheEntryOfTheStoredMode)
{
    EXPECT_EQ(CRadio::PowerModeEntryOf(GetParam().stored), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Texts, PowerModeTextTest,
                         ::testing::Values(PowerCase{u"0", 0}, PowerCase{u"1", 1}, PowerCase{u"2", 2},
                                           PowerCase{u"3", std::nullopt}, PowerCase{u"02", std::nullopt},
                                           PowerCase{u"", std::nullopt}, PowerCase{u"-1", std::nullopt}));

// ---- The page ---------------------------------------------------------------------------------------

class RadioPageTest : public test::AdapterTest {
protected:
    RadioPageTest()
    {
        resources::RegisterAll();
        page.Attach(adapter.get(), nullptr);
        sheet.AddPage(&other);
        sheet.AddPage(&page);
    }

    static void Store(const char16_t* name, const std::u16string& text)
    {
        ASSERT_TRUE(test::TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, name, text));
    }

    // Creates the sheet on the other page, then turns to the Radio page.
    void ShowPage()
    {
        ASSERT_TRUE(sheet.Create());
        ASSERT_TRUE(fw::automation::SelectTab(&sheet, 1));
    }
    void Leave() { ASSERT_TRUE(fw::automation::SelectTab(&sheet, 0)); }
    void Return() { ASSERT_TRUE(fw::automation::SelectTab(&sheet, 1)); }

    int Selection(int id) { return fw::automation::Control(&page, id).selection; }
    int Checked(int id) { return fw::automation::Control(&page, id).checked; }

    // The stored "RadioOn" each radio request found when the card received it.
    void RecordStoredAtRadioRequests()
    {
        auto seen = std::make_shared<std::vector<std::optional<std::u16string>>>();
        card->AnswerWith(ndis::OID_PRIV_RADIO_SWITCH, [seen](const driver::MiniportRequest& request) {
            seen->push_back(StoredText(CRadio::RADIO_ON));
            return driver::MiniportReply{ndis::NDIS_STATUS_SUCCESS, {}, request.bufferLength, 0};
        });
        m_seen = seen;
    }
    std::vector<std::optional<std::u16string>> Seen() const { return *m_seen; }

    fw::VirtualLoop loop;
    CRadio page;
    CPropertyPage other{resources::about_template129::IDD_ABOUT};
    CPropertySheet sheet;

private:
    std::shared_ptr<std::vector<std::optional<std::u16string>>> m_seen;
};

TEST_F(RadioPageTest, ActivationShowsTheStoredSettings)
{
    Store(CRadio::CHANNEL, u"7");
    Store(CRadio::RADIO_ON, u"1");
    Store(CRadio::POWER_MODE, u"2");
    ShowPage();
    EXPECT_EQ(Selection(IDC_CHANNEL), 6);
    EXPECT_EQ(Checked(IDC_RADIO_ON), 1);
    EXPECT_EQ(Checked(IDC_RADIO_OFF), 0);
    EXPECT_EQ(Selection(IDC_POWER_SAVING), 2);
    EXPECT_EQ(fw::automation::Control(&page, IDC_POWER_SAVING).text, u"Enable (Fast)");
}

// Selections made by the page itself send no notification, so showing the values stores and sends nothing.
TEST_F(RadioPageTest, ShowingTheStoredSettingsWritesAndSendsNothing)
{
    Store(CRadio::CHANNEL, u"12");
    Store(CRadio::POWER_MODE, u"1");
    ShowPage();
    EXPECT_EQ(Selection(IDC_CHANNEL), 11);
    EXPECT_EQ(Selection(IDC_POWER_SAVING), 1);
    EXPECT_EQ(StoredText(CRadio::CHANNEL), u"12");
    EXPECT_EQ(StoredText(CRadio::POWER_MODE), u"1");
    EXPECT_EQ(StoredText(CRadio::RADIO_ON), std::nullopt);
    EXPECT_THAT(card->Requests(), IsEmpty());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

TEST_F(RadioPageTest, NothingStoredShowsOffAndNoSelections)
{
    ShowPage();
    EXPECT_EQ(Checked(IDC_RADIO_OFF), 1);
    EXPECT_EQ(Checked(IDC_RADIO_ON), 0);
    EXPECT_EQ(Selection(IDC_CHANNEL), -1);
    EXPECT_EQ(Selection(IDC_POWER_SAVING), -1);
    EXPECT_THAT(prompts.texts, IsEmpty());
}

// Values the lists have no entry for leave the earlier selection; "0" takes the channel selection away.
TEST_F(RadioPageTest, ReturningToThePageReadsTheStoreAgain)
{
    Store(CRadio::CHANNEL, u"5");
    Store(CRadio::RADIO_ON, u"1");
    Store(CRadio::POWER_MODE, u"1");
    ShowPage();
    ASSERT_EQ(Selection(IDC_CHANNEL), 4);
    Leave();

    Store(CRadio::CHANNEL, u"14");
    Store(CRadio::RADIO_ON, u"yes");
    Store(CRadio::POWER_MODE, u"3");
    Return();
    EXPECT_EQ(Selection(IDC_CHANNEL), 4);
    EXPECT_EQ(Checked(IDC_RADIO_OFF), 1);
    EXPECT_EQ(Selection(IDC_POWER_SAVING), 1);
    Leave();

    Store(CRadio::CHANNEL, u"0");
    Store(CRadio::POWER_MODE, u"0");
    Return();
    EXPECT_EQ(Selection(IDC_CHANNEL), -1);
    EXPECT_EQ(Selection(IDC_POWER_SAVING), 0);
}

TEST_F(RadioPageTest, OffIsStoredBeforeTheRadioIsSwitchedOff)
{
    Store(CRadio::RADIO_ON, u"1");
    ShowPage();
    RecordStoredAtRadioRequests();
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RADIO_OFF));
    const auto requests = card->Requests(ndis::OID_PRIV_RADIO_SWITCH);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].IsSet());
    EXPECT_EQ(requests[0].data, test::Le32(0));
    EXPECT_THAT(Seen(), ElementsAre(std::optional<std::u16string>(u"0")));
    EXPECT_EQ(StoredText(CRadio::RADIO_ON), u"0");
}

// Each click of "On", even with the radio on already, switches it on again and then stores "1".
TEST_F(RadioPageTest, OnSwitchesTheRadioBeforeItIsStoredEveryTime)
{
    Store(CRadio::RADIO_ON, u"0");
    ShowPage();
    RecordStoredAtRadioRequests();
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RADIO_ON));
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RADIO_ON));
    const auto requests = card->Requests(ndis::OID_PRIV_RADIO_SWITCH);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].data, test::Le32(1));
    EXPECT_EQ(requests[1].data, test::Le32(1));
    EXPECT_THAT(Seen(), ElementsAre(std::optional<std::u16string>(u"0"), std::optional<std::u16string>(u"1")));
    EXPECT_EQ(StoredText(CRadio::RADIO_ON), u"1");
    EXPECT_EQ(Checked(IDC_RADIO_ON), 1);
}

TEST_F(RadioPageTest, ChoosingAPowerModeOnlyStoresIt)
{
    ShowPage();
    ASSERT_TRUE(fw::automation::ChooseComboIndex(&page, IDC_POWER_SAVING, 2));
    EXPECT_EQ(StoredText(CRadio::POWER_MODE), u"2");
    ASSERT_TRUE(fw::automation::ChooseComboIndex(&page, IDC_POWER_SAVING, 0));
    EXPECT_EQ(StoredText(CRadio::POWER_MODE), u"0");
    EXPECT_THAT(card->Requests(), IsEmpty());
}

// The channel list is hidden from the user; its selection change still stores the channel number.
TEST_F(RadioPageTest, ChannelSelectionChangeStoresTheChannelNumber)
{
    ShowPage();
    EXPECT_FALSE(fw::automation::ChooseComboIndex(&page, IDC_CHANNEL, 6));
    static_cast<CComboBox*>(page.GetDlgItem(IDC_CHANNEL))->SetCurSel(10);
    EXPECT_EQ(StoredText(CRadio::CHANNEL), std::nullopt);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHANNEL, CBN_SELCHANGE), 0);
    EXPECT_EQ(StoredText(CRadio::CHANNEL), u"11");
    EXPECT_THAT(card->Requests(), IsEmpty());
}

TEST_F(RadioPageTest, TemplateShowsTheRadioAndPowerSavingControlsOnly)
{
    ShowPage();
    struct Expected {
        int id;
        const char16_t* text;
        bool visible;
    };
    for (Expected e : {Expected{IDC_RADIO_LABEL, u"S/W Radio:", true}, Expected{IDC_RADIO_OFF, u"Off", true},
                       Expected{IDC_RADIO_ON, u"On", true}, Expected{IDC_CHANNEL, u"", false},
                       Expected{IDC_POWER_SAVING, u"", true}}) {
        const auto control = fw::automation::Control(&page, e.id);
        EXPECT_EQ(control.text, e.text) << e.id;
        EXPECT_EQ(control.visible, e.visible) << e.id;
    }
    const auto channels = fw::automation::Control(&page, IDC_CHANNEL).items;
    ASSERT_EQ(channels.size(), 13u);
    EXPECT_EQ(channels[0], u"1   (2412 MHz)");
    EXPECT_EQ(channels[9], u"10 (2457 MHz)");
    EXPECT_EQ(channels[12], u"13 (2472 MHz)");
    EXPECT_THAT(fw::automation::Control(&page, IDC_POWER_SAVING).items,
                ElementsAre(u"Disable", u"Enable (Max)", u"Enable (Fast)"));
}

// A kernel's interface: its driver never reads the store, so the page shows the kernel's state and sends
// a power-saving choice to it.
class KernelRadioPageTest : public RadioPageTest {
protected:
    KernelRadioPageTest()
    {
        win::RegisterCardInterface(CString(test::kTestBinding), "0.0.0.0", {}, win::CardDriver::Kernel);
    }
    ~KernelRadioPageTest() override { win::UnregisterCardInterface(CString(test::kTestBinding)); }

    static std::optional<std::u16string> OwnStored(const char16_t* name)
    {
        return StoredText(name, CWlanAdapter::ParameterKeyOf(test::kTestBinding).c_str());
    }
};

TEST_F(KernelRadioPageTest, ActivationShowsTheKernelsRadioAndPowerSaving)
{
    Store(CRadio::RADIO_ON, u"0");
    Store(CRadio::POWER_MODE, u"0");
    card->AnswerWord(ndis::OID_PRIV_RADIO_SWITCH, 1);
    card->AnswerWord(ndis::OID_PRIV_POWER_MODE, 1);
    ShowPage();
    EXPECT_EQ(Checked(IDC_RADIO_ON), 1);
    EXPECT_EQ(Selection(IDC_POWER_SAVING), 2);
    EXPECT_EQ(card->Requests(ndis::OID_PRIV_RADIO_SWITCH).size(), 1u);
    EXPECT_TRUE(card->Requests(ndis::OID_PRIV_RADIO_SWITCH)[0].IsQuery());
}

TEST_F(KernelRadioPageTest, PowerSavingChoiceGoesToTheCardAndIsStoredOnceTaken)
{
    card->AnswerWord(ndis::OID_PRIV_POWER_MODE, 0);
    ShowPage();
    ASSERT_TRUE(fw::automation::ChooseComboIndex(&page, IDC_POWER_SAVING, 1));
    const auto requests = card->Requests(ndis::OID_PRIV_POWER_MODE);
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().IsSet());
    EXPECT_EQ(requests.back().data, test::Le32(2));
    EXPECT_EQ(OwnStored(CRadio::POWER_MODE), u"1");
    EXPECT_EQ(StoredText(CRadio::POWER_MODE), std::nullopt);
}

TEST_F(KernelRadioPageTest, PowerSavingTheCardRefusesShowsWhatTheCardHas)
{
    card->AnswerWord(ndis::OID_PRIV_POWER_MODE, 0);
    const auto refused = card->Fail(ndis::OID_PRIV_POWER_MODE, ndis::NDIS_STATUS_FAILURE, 1, test::Kind::Set);
    ShowPage();
    ASSERT_TRUE(fw::automation::ChooseComboIndex(&page, IDC_POWER_SAVING, 2));
    EXPECT_TRUE(card->Fired(refused));
    EXPECT_EQ(Selection(IDC_POWER_SAVING), 0);
    EXPECT_EQ(OwnStored(CRadio::POWER_MODE), std::nullopt);
}

class UnwiredRadioPageTest : public ::testing::Test {
protected:
    UnwiredRadioPageTest()
    {
        resources::RegisterAll();
        sheet.AddPage(&page);
    }
    test::TempStore store;
    fw::VirtualLoop loop;
    win::PromptRecorder prompts;
    CRadio page;
    CPropertySheet sheet;
};

TEST_F(UnwiredRadioPageTest, WithoutAnAdapterTheControlsOnlyShowTheirOwnChanges)
{
    ASSERT_TRUE(test::TempStore::WriteText(CWlanAdapter::PARAMETER_KEY, CRadio::RADIO_ON, u"1"));
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(fw::automation::Control(&page, IDC_RADIO_OFF).checked, 1);
    ASSERT_TRUE(fw::automation::Click(&page, IDC_RADIO_ON));
    ASSERT_TRUE(fw::automation::ChooseComboIndex(&page, IDC_POWER_SAVING, 1));
    EXPECT_EQ(fw::automation::Control(&page, IDC_RADIO_ON).checked, 1);
    EXPECT_FALSE(test::TempStore::Read(CWlanAdapter::PARAMETER_KEY, CRadio::POWER_MODE).has_value());
    EXPECT_THAT(prompts.texts, IsEmpty());
}

} // namespace
