// How the main dialog reacts to device broadcasts: it ends when the card's active-driver entry is gone,
// and only then.
#include "driver/host/InProcess.h"
#include "driver/setup/CardSetup.h"
#include "platform/pcandis4/Transport.h"
#include "platform/win/DeviceNotify.h"
#include "platform/win/Registry.h"
#include "shell/ActiveDrivers.h"
#include "shell/CUtilityDlg.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/InProcessDriver.h"

#include <string>
#include <utility>

namespace shelltest {
namespace {

// Any key other than the card's own will do; it marks an entry as another driver's.
constexpr const char16_t* kOtherDriverKey = u"\\Drivers\\BuiltIn\\Serial";

// The two values of one active-driver entry: the device name that a broadcast carries and the key
// that tells whose driver it is.
struct ActiveEntry {
    const char16_t* name;
    const char16_t* key;
};

// One start state, one broadcast and the expected outcome. The deviceName is used for
// DBT_DEVTYP_PORT alone, and goneBeforeBroadcast holds positions in entries.
struct DeviceCase {
    const char* behaviour;
    std::vector<ActiveEntry> entries;
    UINT event;
    DWORD deviceType;
    const char16_t* deviceName;
    bool ends;
    std::vector<int> goneBeforeBroadcast = {}; // entries removed after the dialog started
};

// Builds the path with one digit after a fixed zero, so index 1 gives Drivers\Active\01; the index
// must stay within 0 to 9.
std::u16string EntryPath(int index)
{
    return u"Drivers\\Active\\0" + std::u16string(1, static_cast<char16_t>(u'0' + index));
}

// An entry's position in the list becomes its number in the store, which is what lets
// goneBeforeBroadcast name it later.
void WriteEntries(const std::vector<ActiveEntry>& entries)
{
    int index = 0;
    for (auto const& entry : entries) {
        std::u16string const key = EntryPath(index++);
        ASSERT_TRUE(test::TempStore::WriteText(key.c_str(), u"Name", entry.name));
        ASSERT_TRUE(test::TempStore::WriteText(key.c_str(), u"Key", entry.key));
    }
}

// ShellTest is a plain fixture, so the parameter comes in through WithParamInterface.
class DeviceChangeTest : public ShellTest, public testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceChangeTest, EndsOnlyWhenTheCardIsGone)
{
    DeviceCase const& c = GetParam();
    // The entries are written before the dialog is created, so it finds them at start-up, as it
    // would with a card already inserted.
    WriteEntries(c.entries);
    // Declared before the dialog so that the driver is destroyed after it.
    test::InProcessDriver driver({{u"WRX50401", WirelessMiniport()}});
    CUtilityDlg dlg;
    ASSERT_TRUE(dlg.Create(CUtilityDlg::IDD));
    ASSERT_FALSE(dlg.IsEnding());
    // Deleting an entry sends no broadcast, so the dialog first hears of the change from the one
    // sent below.
    for (int index : c.goneBeforeBroadcast)
        ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, EntryPath(index).c_str()), ERROR_SUCCESS);

    // A port broadcast carries a device name and the other types do not, hence the two calls.
    if (c.deviceType == DBT_DEVTYP_PORT)
        win::BroadcastPortDeviceChange(c.event, c.deviceName);
    else
        win::BroadcastDeviceChange(c.event, c.deviceType);

    // IsEnding yields a BOOL, which is turned into a bool to compare with the expected value.
    EXPECT_EQ(dlg.IsEnding() != FALSE, c.ends);
    dlg.DestroyWindow();
}

// The cases with a WLN7: entry show that the card's key alone is not enough. Entries 00 (WLN1:)
// and 01 (WLN7:) both carry it, {0} deletes 00 after start-up, and the dialog must end although 01
// remains. The last two cases have no entries at all and must still not end it, so the event and
// the device type count before the entries do.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceChangeTest,
    testing::Values(
        DeviceCase{"CardRemovedItsEntryGone", {}, DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, u"WLN1:", true},
        DeviceCase{"CardsOwnEntryStillThere",
                   {{u"WLN1:", shell::kCardClientDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"WLN1:",
                   false},
        DeviceCase{"OtherPortDeviceRemovedWhileCardStays",
                   {{u"WLN1:", shell::kCardClientDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"COM1:",
                   false},
        DeviceCase{"OtherPortDeviceWithItsEntryRemovedWhileCardStays",
                   {{u"COM1:", kOtherDriverKey}, {u"WLN1:", shell::kCardClientDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"COM1:",
                   false},
        DeviceCase{"NamedEntryOfAnotherDriverAndNoCard",
                   {{u"WLN1:", kOtherDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"WLN1:",
                   true},
        DeviceCase{"NameComparedCaseSensitively",
                   {{u"wln1:", kOtherDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"WLN1:",
                   true},
        DeviceCase{"CardRemovedWhileAnEntryOfAnEarlierRunRemains",
                   {{u"WLN1:", shell::kCardClientDriverKey}, {u"WLN7:", shell::kCardClientDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"WLN1:",
                   true,
                   {0}},
        DeviceCase{"OtherPortDeviceRemovedAfterTheCardLeftWhileAnEarlierEntryRemains",
                   {{u"WLN1:", shell::kCardClientDriverKey}, {u"WLN7:", shell::kCardClientDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"COM1:",
                   true,
                   {0}},
        DeviceCase{"TheAdapterItselfReportedRemovedWhileItsEntryRemains",
                   {{u"WLN1:", shell::kCardClientDriverKey}},
                   DBT_DEVICEREMOVECOMPLETE,
                   DBT_DEVTYP_PORT,
                   u"WRX50401",
                   true},
        DeviceCase{"OtherDeviceTypeIgnored", {}, DBT_DEVICEREMOVECOMPLETE, 5, u"", false},
        DeviceCase{"PortArrivalIgnored", {}, DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT, u"WLN1:", false}),
    [](const testing::TestParamInfo<DeviceCase>& param) { return std::string(param.param.behaviour); });

TEST_F(ShellTest, IsCardDeviceNeedsTheNamedEntryWithTheCardsKey)
{
    WriteEntries({{u"COM1:", kOtherDriverKey}, {u"WLN1:", shell::kCardClientDriverKey}});
    // No window is created: the lookups work from the store alone.
    CUtilityDlg dlg;
    EXPECT_TRUE(dlg.IsCardDevice(u"WLN1:"));
    // COM1: has an entry, but under another driver's key.
    EXPECT_FALSE(dlg.IsCardDevice(u"COM1:"));
    EXPECT_FALSE(dlg.IsCardDevice(u"WLN2:"));
    // The name must match whole; without its colon it is a different device.
    EXPECT_FALSE(dlg.IsCardDevice(u"WLN1"));
    EXPECT_TRUE(dlg.IsCardPresent());
}

// The simulated card drops its active-driver entry before it tells the system the device is gone.
TEST_F(ShellTest, SimulatedCardRemovalEndsTheDialogButAnotherPortDeviceDoesNot)
{
    driver::CardSetupOptions options;
    // The simulated card uses the fixture's store, so the entry it writes is the one the dialog
    // looks up.
    options.storePath = store.Path();
    options.clock = std::make_shared<driver::ManualClock>();
    const driver::CardSetup made = driver::MakeCardSetup(options);
    ASSERT_TRUE(made.ok()) << made.error().Message();
    const driver::HostedCard& setup = made.value();
    ASSERT_TRUE(setup.card);
    pcandis4::SetDaemonSocketPath(std::string());
    // Declared before the dialog, so the host stays in place until the dialog is gone.
    driver::ScopedInProcessHost hosted(setup.host);

    CUtilityDlg dlg;
    ASSERT_TRUE(dlg.Create(CUtilityDlg::IDD));
    ASSERT_NE(dlg.GetAdapter(), nullptr);
    // No entries were written by this test; the one found here comes from the simulated card.
    EXPECT_TRUE(dlg.IsCardPresent());

    // A foreign port device leaves while the card's entry is in place, so the dialog must stay.
    win::BroadcastPortDeviceChange(DBT_DEVICEREMOVECOMPLETE, u"COM1:");
    EXPECT_FALSE(dlg.IsEnding());

    setup.card->RemoveCard();
    // The dialog is already ending when RemoveCard returns, so the broadcast is delivered within
    // that call.
    EXPECT_TRUE(dlg.IsEnding());
    EXPECT_FALSE(dlg.IsCardPresent());
    dlg.DestroyWindow();
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

} // namespace
} // namespace shelltest
