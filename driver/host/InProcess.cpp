#include "driver/host/InProcess.h"

#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/W32N.h"

namespace driver {

void InstallInProcess(std::shared_ptr<DriverHost> host)
{
    pcandis4::RegisterDriverLoader(
        [host = std::move(host)]() -> std::shared_ptr<pcandis4::DriverEndpoint> { return host; });
}

void UninstallInProcess()
{
    pcandis4::RegisterDriverLoader(nullptr);
    W32N_Unload();
}

} // namespace driver
