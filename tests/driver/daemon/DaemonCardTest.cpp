// The card taken out of its slot and put back while wlan-driverd serves it: the daemon serves it again,
// to the connections that saw it go and to new ones, and its active-driver entry is back in the store.
#include "tests/support/DaemonProcess.h"
#include "tests/support/RawClient.h"

#include "driver/card/Scenario.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"
#include "platform/win/DeviceNotify.h"
#include "platform/win/Registry.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::RawClient;

constexpr char16_t kCard[] = u"WRX50401";

std::string ScenarioWithEvents(const std::string& events)
{
    std::string text(driver::DefaultScenarioText());
    const std::string none = "\"events\": []";
    text.replace(text.find(none), none.size(), "\"events\": " + events);
    return text;
}

// The next device-change notice on `client`, skipping other replies.
std::optional<std::uint32_t> NextNotice(RawClient& client)
{
    for (;;) {
        const auto reply = client.Next();
        if (!reply)
            return std::nullopt;
        if (reply->phase == pcandis4::Phase::DeviceChange)
            return reply->value;
    }
}

std::uint32_t NetworkTypeStatus(RawClient& client, std::uint32_t adapter)
{
    const auto reply = client.Request(adapter, ndis::NDIS_REQUEST_QUERY, ndis::OID_802_11_NETWORK_TYPE_IN_USE,
                                      std::vector<std::uint8_t>(4));
    return reply ? reply->ndisStatus : 0xFFFFFFFF;
}

bool StoreHasAnActiveDriverEntry(const std::string& store)
{
    win::CloseRegistry();
    win::SetRegistryPath(store);
    HKEY active = nullptr;
    bool found = false;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Drivers\\Active", 0, KEY_READ, &active) == ERROR_SUCCESS) {
        char16_t name[64] = {};
        DWORD length = 64;
        found = RegEnumKeyEx(active, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(active);
    }
    win::CloseRegistry();
    return found;
}

TEST(DaemonCardTest, TheCardIsServedAgainAfterItsRemovalAndInsertion)
{
    testing_support::DaemonProcess daemon;
    const std::string scenario = daemon.Folder().File("scenario.json");
    const std::string store = daemon.Folder().File("registry.db");
    std::ofstream(scenario) << ScenarioWithEvents(R"([{"at_ms": 300, "type": "card_removal"},
                                                      {"at_ms": 600, "type": "card_insertion"}])");
    ASSERT_TRUE(daemon.Start({"--scenario", scenario, "--store", store})) << daemon.Log();
    RawClient watcher(daemon.SocketPath());
    const auto before = watcher.Open(kCard);
    ASSERT_TRUE(before && before->result == 0);

    EXPECT_EQ(NextNotice(watcher), DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(NextNotice(watcher), DBT_DEVICEARRIVAL) << "the card came back";

    EXPECT_EQ(NetworkTypeStatus(watcher, before->value), ndis::NDIS_STATUS_ADAPTER_REMOVED)
        << "a handle of the card that went stays dead";
    RawClient newcomer(daemon.SocketPath());
    for (RawClient* client : {&watcher, &newcomer}) {
        const auto again = client->Open(kCard);
        ASSERT_TRUE(again && again->result == 0);
        EXPECT_EQ(NetworkTypeStatus(*client, again->value), ndis::NDIS_STATUS_SUCCESS);
    }
    EXPECT_TRUE(StoreHasAnActiveDriverEntry(store));
}

} // namespace
