// The card's presence in the system: the active-driver entry, the host binding, the IP helper's
// interface, and the broadcasts that follow them on insertion and removal.
#include "CardFixture.h"

#include "platform/win/DeviceNotify.h"
#include "platform/win/IpHelper.h"
#include "platform/win/Registry.h"
#include "tests/support/TempStore.h"

#include <optional>

namespace {

using cardtest::CardFixture;
using test::TempStore;

// Starts, removes, reinserts and destroys the card, and checks what a listener finds when a device
// broadcast arrives. The fixture subscribes before the card starts; its callback decodes the
// device name and records the active-driver entry, the adapter list and the binding balance in
// `heard` while the broadcast is still being delivered. The tests compare these snapshots, in
// order of arrival, with state read directly afterwards. The helpers read through the registry and
// `GetAdaptersInfo`, so they see what another program would see.
constexpr const char16_t* kClientDriver = u"\\Drivers\\SDCARD\\ClientDrivers\\Custom\\MANF-02FE-CARDID-5040-FUNC-1";

// A missing value and an empty one both come back as an empty string, so a key without a "Name"
// simply fails to match in `EntryOf`.
std::u16string ReadText(const std::u16string& key, const char16_t* name)
{
    const auto value = TempStore::Read(key.c_str(), name);
    std::u16string text;
    if (!value)
        return text;
    // Two bytes make one UTF-16 unit, low byte first: 0x57 0x00 gives 'W'. The `i + 1` bound drops
    // an odd last byte, and the stop at null keeps the terminator out of comparisons.
    for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8));
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

// The active-driver entry whose "Name" is the device, as the utility looks for it.
std::optional<std::u16string> EntryOf(const std::u16string& device)
{
    HKEY active = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Drivers\\Active", 0, KEY_READ, &active) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::u16string> found;
    // A failed enumeration, which includes running out of subkeys, leaves the loop by `break`
    // rather than `return`, so the key is still closed below.
    for (DWORD i = 0; !found; ++i) {
        char16_t name[260] = {};
        // `RegEnumKeyEx` overwrites the length with that of the name it found, so it has to be set
        // to the full buffer again on each pass.
        DWORD length = 260;
        if (RegEnumKeyEx(active, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::u16string key = u"Drivers\\Active\\" + std::u16string(name);
        if (ReadText(key, u"Name") == device)
            found = key;
    }
    RegCloseKey(active);
    return found;
}

// True needs both the adapter name and its first address to match; false therefore covers an
// absent adapter as well as one with another address.
bool InterfaceListed(const char* binding)
{
    // The first call has no buffer and is expected to fail with the size needed. Another result
    // means there is nothing to size a buffer for, and counts as not listed.
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW)
        return false;
    std::vector<std::uint8_t> buffer(size);
    auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    if (GetAdaptersInfo(info, &size) != ERROR_SUCCESS)
        return false;
    for (; info; info = info->Next) {
        if (std::string(info->AdapterName) == binding)
            return std::string(info->IpAddressList.IpAddress.String) == "192.168.1.23";
    }
    return false;
}

// A snapshot taken inside the callback. State read after the call returns could not tell whether a
// change came before or after its broadcast.
struct Heard {
    UINT event = 0;
    std::u16string device;
    bool entryPresent = false;
    bool interfaceListed = false;
    // Bindings added minus bindings removed at that moment: 1 while the card is bound, 0 once its
    // removal has been reported.
    int bindingCalls = 0;
};

class CardPresenceTest : public CardFixture {
protected:
    CardPresenceTest()
    {
        win::SetHostInterfacesListed(false);
        // Subscribing in the constructor puts the arrival sent by the first start at `heard[0]`;
        // later broadcasts follow from index 1.
        token = win::SubscribeDeviceChanges([this](UINT event, const void* header) {
            const auto* bytes = static_cast<const std::uint8_t*>(header);
            Heard h;
            h.event = event;
            // The name follows the 12-byte broadcast header as UTF-16 text and ends at a pair of
            // zero bytes.
            for (std::size_t i = 12; bytes[i] != 0 || bytes[i + 1] != 0; i += 2)
                h.device += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
            h.entryPresent = EntryOf(u"WLN1:").has_value();
            h.interfaceListed = InterfaceListed("WRX50401");
            h.bindingCalls = added - removed;
            heard.push_back(h);
        });
    }
    ~CardPresenceTest() override
    {
        // The callback captures `this` and appends to `heard`, so it has to be gone before the
        // members are destroyed. The card belongs to the base class and outlives them.
        win::UnsubscribeDeviceChanges(token);
        win::SetHostInterfacesListed(true);
    }

    void StartPresent(driver::Scenario scenario = driver::DefaultScenario().value())
    {
        driver::PresenceHooks hooks;
        hooks.bindingAdded = [this] { ++added; };
        hooks.bindingRemoved = [this] { ++removed; };
        Start(std::move(scenario), true, true, hooks);
    }

    TempStore store;
    int token = 0;
    int added = 0;
    int removed = 0;
    std::vector<Heard> heard;
};

TEST_F(CardPresenceTest, AnInsertedCardHasItsEntryItsInterfaceAndItsBinding)
{
    StartPresent();
    const auto entry = EntryOf(u"WLN1:");
    ASSERT_TRUE(entry);
    EXPECT_EQ(ReadText(*entry, u"Key"), kClientDriver);
    EXPECT_TRUE(InterfaceListed("WRX50401"));
    EXPECT_EQ(added, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(heard[0].device, u"WLN1:");
    EXPECT_TRUE(heard[0].entryPresent);
}

TEST_F(CardPresenceTest, RemovalTakesEverythingAwayBeforeItIsBroadcast)
{
    StartPresent();
    card->RemoveCard();
    ASSERT_EQ(heard.size(), 2u);
    // Index 0 holds the arrival from the start. The binding was added once and removed once, so
    // the balance at the broadcast is 1 - 1 = 0.
    const Heard& h = heard[1];
    EXPECT_EQ(h.event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(h.device, u"WLN1:");
    EXPECT_FALSE(h.entryPresent);
    EXPECT_FALSE(h.interfaceListed);
    EXPECT_EQ(h.bindingCalls, 0);
    EXPECT_EQ(removed, 1);

    card->RemoveCard(); // already out: nothing more
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(CardPresenceTest, InsertionBringsEverythingBackBeforeItIsBroadcast)
{
    StartPresent();
    card->RemoveCard();
    card->InsertCard();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].event, DBT_DEVICEARRIVAL);
    EXPECT_TRUE(heard[2].entryPresent);
    EXPECT_TRUE(heard[2].interfaceListed);
    // Two additions and one removal have been counted by now, which leaves a balance of 1.
    EXPECT_EQ(heard[2].bindingCalls, 1);
    EXPECT_EQ(added, 2);
}

TEST_F(CardPresenceTest, AScenarioRemovalHappensOnThePollThatReachesIt)
{
    driver::Scenario scenario = driver::DefaultScenario().value();
    driver::ScenarioEvent out;
    out.atMs = 5000;
    out.type = driver::EventType::CardRemoval;
    scenario.events = {out};
    StartPresent(scenario);
    // Time alone triggers the event, with no request to the card: at 4999 ms the entry is still
    // there, and the next millisecond reaches 5000.
    Advance(4999);
    EXPECT_TRUE(EntryOf(u"WLN1:"));
    Advance(1);
    EXPECT_FALSE(EntryOf(u"WLN1:"));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].event, DBT_DEVICEREMOVECOMPLETE);
}

TEST_F(CardPresenceTest, AnEntryLeftByAnEarlierRunIsReplaced)
{
    // One leftover entry carries the card's own device name and the other a different device. If
    // the start kept the first beside a new one, `EntryOf` would still find it after the removal;
    // the second must survive untouched.
    ASSERT_TRUE(TempStore::WriteText(u"Drivers\\Active\\01", u"Name", u"WLN1:"));
    ASSERT_TRUE(TempStore::WriteText(u"Drivers\\Active\\02", u"Name", u"COM1:"));
    StartPresent();
    card->RemoveCard();
    EXPECT_FALSE(EntryOf(u"WLN1:"));
    EXPECT_TRUE(EntryOf(u"COM1:"));
}

TEST_F(CardPresenceTest, UnloadingTheDriverTakesTheEntryAwayWithoutABroadcast)
{
    StartPresent();
    // Destroying the card object stands for the unload. The single broadcast in `heard` is still
    // the arrival from the start.
    card.reset();
    EXPECT_FALSE(EntryOf(u"WLN1:"));
    EXPECT_FALSE(InterfaceListed("WRX50401"));
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
