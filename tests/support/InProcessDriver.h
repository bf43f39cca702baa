// Plugs scripted miniports into the client library in this process: W32N_* calls made while it lives
// reach a driver host holding the given bindings. No daemon is used, whatever the environment says.
//
//   auto card = std::make_shared<test::ScriptedMiniport>();
//   test::InProcessDriver driver({{u"WLAN1", card}});
#pragma once

#include "driver/Miniport.h"
#include "driver/host/DriverHost.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

class InProcessDriver {
public:
    using Bindings = std::vector<std::pair<std::u16string, std::shared_ptr<driver::Miniport>>>;

    explicit InProcessDriver(const Bindings& bindings);
    ~InProcessDriver();
    InProcessDriver(const InProcessDriver&) = delete;
    InProcessDriver& operator=(const InProcessDriver&) = delete;

    driver::DriverHost& Host() { return *m_host; }

private:
    std::shared_ptr<driver::DriverHost> m_host;
};

} // namespace test
