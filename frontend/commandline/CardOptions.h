// --card and --record, as the utility, wlanctl and the daemon take them: which card the driver hosted
// by the program runs on, and where to record the kernel's netlink traffic.
#pragma once

#include "driver/setup/DefaultSetup.h"

#include <string>

namespace CLI { // NOLINT(readability-identifier-naming): CLI11's own name
class App;
} // namespace CLI

namespace frontend {

struct CardOptions {
    driver::CardChoice card; // --card sim|linux|auto|replay:FILE (auto when not given)
    bool cardGiven = false;
    std::string record; // --record FILE
};

void AddCardOptions(CLI::App& app, CardOptions& options);

// The host's setup of the chosen card, the rest of it as the program fills it in.
void ApplyCardOptions(const CardOptions& options, driver::DefaultSetupOptions& setup);

} // namespace frontend
