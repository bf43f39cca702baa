// The driver host a program gets with no setup of its own: the bindings of a scenario (built-in unless a
// file is named), the simulated card under its wireless binding, a wired adapter under each other one.
#pragma once

#include "driver/base/Clock.h"
#include "driver/card/SimulatedCard.h"
#include "driver/host/DriverHost.h"
#include "platform/base/Result.h"

#include <memory>
#include <string>

namespace driver {

struct CardSetupOptions {
    std::string scenarioPath; // empty: the built-in scenario
    // The registry store the card keeps its parameters and active-driver entry in; the process's registry
    // is pointed at it. Empty: the card uses no store (installation defaults, no active-driver entry).
    std::string storePath;
    // The card's time. Null: the host's monotonic time, and the card polls itself so that timed events
    // happen without requests. With a clock of its own, the caller polls the card when time moves.
    std::shared_ptr<const Clock> clock;
    // With a store: the card keeps its active-driver entry there while it is in its slot.
    bool activeEntry = true;
};

struct HostedCard {
    std::shared_ptr<DriverHost> host;
    std::shared_ptr<SimulatedCard> card; // the card of the first wireless binding; null when there is none
};

// The host, or the error of the scenario that could not be used (its file, place and field).
using CardSetup = base::Result<HostedCard>;

CardSetup MakeCardSetup(const CardSetupOptions& options);

} // namespace driver
