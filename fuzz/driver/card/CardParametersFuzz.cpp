// The values the card's driver reads from the store when it starts, as another process may have written
// them: any name of the driver's key, any type, any bytes. The store file itself is sound (the store's own
// target mutates the file); here the values are. Whatever they hold, loading the settings must keep a
// default for every value it cannot use, never crash.
#include "driver/card/CardParameters.h"
#include "driver/card/Scenario.h"
#include "platform/ndis/DriverParameters.h"
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* kNames[] = {
    ndis::parameter::SSID,
    ndis::parameter::RADIO_ON,
    ndis::parameter::CHANNEL,
    ndis::parameter::IBSS_CHANNEL,
    ndis::parameter::POWER_MODE,
    ndis::parameter::RATE,
    ndis::parameter::BSS_TYPE,
    ndis::parameter::DEVICE_TYPE,
    ndis::parameter::AUTH_TYPE,
    ndis::parameter::PREAMBLE_TYPE,
    ndis::parameter::FRAG_THRESHOLD,
    ndis::parameter::RTS_THRESHOLD,
    ndis::parameter::ENVIRONMENT_CONDITION,
    ndis::parameter::RX_ANTENNA_NUMBER,
    ndis::parameter::DRIVER_VERSION,
    ndis::parameter::DEBUG_MODULE,
};
constexpr DWORD kTypes[] = {REG_NONE, REG_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ};

void UseFreshStore()
{
    static const test::TempFolder folder;
    win::SetRegistryPath(folder.File("registry.db").string());
}

} // namespace

// Records of [name index][type index][length][bytes]; what is left over is the last value's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const driver::Scenario scenario = driver::DefaultScenario().value();
    static const bool ready = [] {
        UseFreshStore();
        return true;
    }();
    (void)ready;
    RegDeleteKey(HKEY_LOCAL_MACHINE, driver::CardParameters::kKey);
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, driver::CardParameters::kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        std::abort();
    std::size_t at = 0;
    while (at + 3 <= size) {
        const char16_t* name = kNames[data[at] % std::size(kNames)];
        const DWORD type = kTypes[data[at + 1] % std::size(kTypes)];
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        RegSetValueEx(key, name, 0, type, data + at + 3, static_cast<DWORD>(length));
        at += 3 + length;
    }
    RegCloseKey(key);
    const driver::CardParameters parameters(scenario);
    parameters.Load();
    return 0;
}
