// The bindings a program gets with no setup: the card under "WRX50401" (the name its driver key uses)
// and a wired adapter under "ETHER1", which does not answer 802.11 queries.
#pragma once

#include "driver/card/CardSetup.h"
#include "driver/host/DriverHost.h"

#include <memory>
#include <string>

namespace driver {

inline constexpr char16_t kCardBinding[] = u"WRX50401";
inline constexpr char16_t kWiredBinding[] = u"ETHER1";

struct DefaultSetupOptions {
    std::string scenarioPath;   // a scenario file for the card; empty: the built-in one
    std::string storePath;      // the driver-parameter store the card reads when it starts; empty: none
};

// The host with the card bound, or no host with the error that names the file, place and field. The
// caller keeps the whole setup: while the card is out of its slot the host lets go of it, and only the
// setup's hold lets it come back.
CardSetup MakeDefaultHost(const DefaultSetupOptions& options);

} // namespace driver
