// What a driver daemon tells of itself. Its cards, as this process's IP helper lists them: a card hosted in
// this process registers its interface itself; one in the daemon is registered here from what the daemon
// tells, when the library connects and whenever the daemon's port devices change, and unregistered when
// the daemon is lost. And the store it reads, for a program to write its settings where it reads them.
#pragma once

#include "platform/pcandis4/ClientTransport.h"

#include <optional>
#include <string>

namespace pcandis4 {

// Asks the daemon for its card interfaces and registers them in place of those learned before. A daemon
// that does not answer leaves none registered.
void LearnDaemonCards(ClientTransport& daemon);
// Unregisters every card interface learned from a daemon.
void ForgetDaemonCards();
// The store the daemon reads (empty when it reads none), or nullopt when it does not say.
std::optional<std::string> AskDaemonStorePath(ClientTransport& daemon);

} // namespace pcandis4
