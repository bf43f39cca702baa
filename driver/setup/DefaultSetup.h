// The bindings a program gets with no setup of its own, on the card it chooses:
//   sim          the simulated card under "WRX50401" (the name its driver key uses) and the scenario's
//                other bindings, a wired adapter under "ETHER1" among them, which does not answer 802.11
//   linux        each wireless interface the kernel reports, under its name ("wlan0")
//   auto         the kernel's interfaces when there are any, else the simulated card
//   replay:FILE  the interfaces of a recording of the kernel's netlink traffic, answered from it
// A scenario implies the simulated card.
#pragma once

#include "driver/host/DriverHost.h"
#include "driver/linux/NetlinkPort.h"
#include "driver/setup/CardSetup.h"

#include <functional>
#include <memory>
#include <string>

namespace driver {

inline constexpr char16_t kCardBinding[] = u"WRX50401";
inline constexpr char16_t kWiredBinding[] = u"ETHER1";

struct CardChoice {
    enum class Kind { Sim, Linux, Auto, Replay };
    Kind kind = Kind::Auto;
    std::string path; // the recording of replay:FILE
};

// "sim", "linux", "auto" or "replay:FILE"; false with the reason otherwise, to follow the option's name.
bool ParseCardChoice(const std::string& text, CardChoice& choice, std::string& error);

struct DefaultSetupOptions {
    std::string scenarioPath; // a scenario file for the simulated card; empty: the built-in one
    std::string storePath;    // the driver-parameter store the card reads when it starts; empty: none
    CardChoice card;
    std::string recordPath; // the kernel's card: write its netlink traffic to this file; empty: not
    // The simulated card's time; null: the host's, with the card polling itself (see CardSetupOptions).
    std::shared_ptr<const Clock> clock;
    // Stands in for the kernel's sockets (tests); null: the kernel.
    std::shared_ptr<kernel::NetlinkPort> kernelPort;
    // Messages for the user from the kernel's card (a refusal for lack of rights, a replay that does not
    // match); null: standard error.
    std::function<void(const std::string&)> notice;
    // With a store: the card keeps an active-driver entry there while it is hosted, as a loaded driver
    // does, so that a utility on the same store sees it present.
    bool activeEntry = true;
};

// The host with the chosen card bound, or no host with the error: the scenario's file, place and field,
// the recording's file and line, or that no wireless interface was found. The caller keeps the whole
// setup: while the simulated card is out of its slot the host lets go of it, and only the setup's hold
// lets it come back.
CardSetup MakeDefaultHost(const DefaultSetupOptions& options);

} // namespace driver
