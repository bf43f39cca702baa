#include "tests/support/InProcessDriver.h"

#include "driver/host/InProcess.h"
#include "platform/pcandis4/Transport.h"

namespace test {

InProcessDriver::InProcessDriver(const Bindings& bindings) : m_host(std::make_shared<driver::DriverHost>())
{
    for (const auto& [name, miniport] : bindings)
        m_host->AddBinding(name, miniport);
    pcandis4::SetDaemonSocketPath(std::string());
    driver::InstallInProcess(m_host);
}

InProcessDriver::~InProcessDriver()
{
    driver::UninstallInProcess();
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

} // namespace test
