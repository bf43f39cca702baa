// The values the card's driver reads from the store when it starts, as another process may have written
// them: any name of the driver's key, any type, any bytes. The store file itself is sound (the store's own
// target mutates the file); here the values are. Whatever they hold, loading the settings must keep a
// default for every value it cannot use, never crash.
#include "driver/card/CardParameters.h"
#include "driver/card/Scenario.h"
#include "platform/win/Registry.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char16_t* kNames[] = {
    u"Ssid",
    u"RadioOn",
    u"Channel",
    u"PowerMode",
    u"Rate",
    u"BssType",
    u"DeviceType",
    u"AuthType",
    u"PreambleType",
    u"FragThreshold",
    u"RtsThreshold",
    u"EnvironmentCondition",
    u"RxAntennaNumber",
    u"DriverVersion",
    u"DebugModule",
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
