#include "driver/linux/LinuxCards.h"

#include "driver/card/CardPresence.h"
#include "driver/linux/LinuxMiniport.h"

#include <cerrno>
#include <cstring>
#include <mutex>

namespace driver::kernel {

namespace {

// The interface's address in the IP helper is not the kernel's business here: the utility shows it only.
constexpr char kNoAddress[] = "0.0.0.0";

// What presence needs to know of an interface, in the shape the simulated card's presence reads it.
Scenario PresenceOf(const InterfaceInfo& interface)
{
    Scenario scenario;
    scenario.bindings.push_back({interface.name, true});
    scenario.card.mac = interface.mac;
    scenario.card.ip = kNoAddress;
    return scenario;
}

// Presence changes of one interface, one at a time: a removal is heard on whichever thread asked.
struct Presence {
    std::mutex mutex;
    std::unique_ptr<CardPresence> presence;
};

} // namespace

LinuxCards BindLinuxCards(const std::shared_ptr<DriverHost>& host, const LinuxCardsOptions& options)
{
    LinuxCards cards;
    auto kernel = std::make_shared<Nl80211>(options.port);
    const int family = kernel->Family();
    if (family < 0) {
        cards.error = "no wireless interface found: the kernel offers no nl80211 (" + std::string(std::strerror(-family)) + ")";
        return cards;
    }
    const auto interfaces = kernel->Interfaces();
    if (interfaces.error != 0) {
        cards.error = "no wireless interface found: the kernel did not list them (" +
                      std::string(std::strerror(-interfaces.error)) + ")";
        return cards;
    }
    for (const InterfaceInfo& interface : interfaces.value) {
        const std::u16string name(interface.name.begin(), interface.name.end());
        auto presence = std::make_shared<Presence>();
        auto slot = std::make_shared<std::weak_ptr<Miniport>>();
        PresenceHooks hooks;
        hooks.bindingAdded = [weakHost = std::weak_ptr(host), slot, name] {
            const auto h = weakHost.lock();
            const auto m = slot->lock();
            if (h && m)
                h->AddBinding(name, m);
        };
        hooks.bindingRemoved = [weakHost = std::weak_ptr(host), name] {
            if (const auto h = weakHost.lock())
                h->RemoveBinding(name);
        };
        presence->presence = std::make_unique<CardPresence>(PresenceOf(interface), std::move(hooks), options.keepEntry, true);
        LinuxMiniportHooks miniportHooks;
        miniportHooks.notice = options.notice;
        miniportHooks.removed = [presence] {
            std::lock_guard lock(presence->mutex);
            presence->presence->Depart();
        };
        auto miniport = std::make_shared<LinuxMiniport>(kernel, interface, std::move(miniportHooks));
        *slot = miniport;
        {
            std::lock_guard lock(presence->mutex);
            presence->presence->Arrive();
        }
        cards.bindings.push_back(name);
    }
    if (cards.bindings.empty())
        cards.error = "no wireless interface found: the kernel reports none";
    return cards;
}

} // namespace driver::kernel
