// The kernel's wireless interfaces as bindings of the driver host: one Linux miniport per interface that
// nl80211 reports, bound under the interface's name ("wlan0"). Each shows its presence as the simulated
// card does (active-driver entry, IP helper, broadcasts), so that an interface that goes away ends the
// utility the same way a card taken out of its slot does.
#pragma once

#include "driver/host/DriverHost.h"
#include "driver/linux/NetlinkPort.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace driver::kernel {

struct LinuxCardsOptions {
    std::shared_ptr<NetlinkPort> port;
    bool keepEntry = false;                         // keep the active-driver entry (a store is in use)
    std::function<void(const std::string&)> notice; // messages for the user; null: standard error
};

struct LinuxCards {
    std::vector<std::u16string> bindings; // the names bound, in the kernel's order
    std::string error;                    // why none was bound
};

LinuxCards BindLinuxCards(const std::shared_ptr<DriverHost>& host, const LinuxCardsOptions& options);

} // namespace driver::kernel
