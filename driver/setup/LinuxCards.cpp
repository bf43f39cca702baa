#include "driver/setup/LinuxCards.h"

#include "driver/base/CardPresence.h"
#include "driver/linux/LinuxMiniport.h"
#include "driver/linux/Notifications.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace driver::kernel {

namespace {

// The interface's address in the IP helper is not the kernel's business here: the utility shows it only.
constexpr char kNoAddress[] = "0.0.0.0";

CardIdentity IdentityOf(const InterfaceInfo& interface)
{
    CardIdentity identity;
    identity.bindingName = interface.name;
    identity.mac = interface.mac;
    identity.ip = kNoAddress;
    return identity;
}

// Presence changes of one interface, one at a time: a removal is heard on whichever thread asked.
struct Presence {
    std::mutex mutex;
    std::unique_ptr<CardPresence> presence;
};

// The kernel's notifications, heard before any interface's request: an interface that went away is the
// card's removal at once, not only once a request of its own fails.
class Listener {
public:
    explicit Listener(std::shared_ptr<NetlinkPort> port) : m_port(std::move(port)) {}

    void Watch(int ifindex, std::weak_ptr<LinuxMiniport> miniport)
    {
        std::lock_guard lock(m_mutex);
        m_miniports[ifindex] = std::move(miniport);
    }

    void Hear()
    {
        std::vector<std::shared_ptr<LinuxMiniport>> gone;
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [protocol, message] : m_port->Notifications()) {
                if (const auto scanned = ScanEndedInterface(protocol, message)) {
                    const auto watched = m_miniports.find(*scanned);
                    if (const auto miniport = watched != m_miniports.end() ? watched->second.lock() : nullptr)
                        miniport->ScanEnded();
                    continue;
                }
                const auto ifindex = RemovedInterface(protocol, message);
                const auto watched = ifindex ? m_miniports.find(*ifindex) : m_miniports.end();
                if (watched == m_miniports.end())
                    continue;
                if (auto miniport = watched->second.lock())
                    gone.push_back(std::move(miniport));
                m_miniports.erase(watched);
            }
        }
        // Outside the lock: a removal unbinds, and whoever hears of it may ask again at once.
        for (const auto& miniport : gone)
            miniport->Removed();
    }

private:
    const std::shared_ptr<NetlinkPort> m_port;
    std::mutex m_mutex;
    std::map<int, std::weak_ptr<LinuxMiniport>> m_miniports;
};

} // namespace

LinuxCards BindLinuxCards(const std::shared_ptr<DriverHost>& host, const LinuxCardsOptions& options)
{
    LinuxCards cards;
    auto kernel = std::make_shared<Nl80211>(options.port);
    const int family = kernel->Family();
    if (family < 0) {
        cards.error = "no wireless interface found: the kernel offers no nl80211 (" +
            std::string(std::strerror(-family)) + ")";
        return cards;
    }
    const auto interfaces = kernel->Interfaces();
    if (interfaces.error != 0) {
        cards.error = "no wireless interface found: the kernel did not list them (" +
            std::string(std::strerror(-interfaces.error)) + ")";
        return cards;
    }
    auto listener = std::make_shared<Listener>(options.port);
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
        presence->presence = std::make_unique<CardPresence>(IdentityOf(interface), std::move(hooks), options.keepEntry,
                                                            true, win::CardDriver::Kernel);
        LinuxMiniportHooks miniportHooks;
        miniportHooks.notice = options.notice;
        miniportHooks.removed = [presence] {
            std::lock_guard lock(presence->mutex);
            presence->presence->Depart();
        };
        miniportHooks.listen = [listener] { listener->Hear(); };
        auto miniport = std::make_shared<LinuxMiniport>(kernel, interface, std::move(miniportHooks));
        listener->Watch(interface.ifindex, miniport);
        *slot = miniport;
        {
            std::lock_guard lock(presence->mutex);
            presence->presence->Arrive();
        }
        cards.bindings.push_back(name);
    }
    // Listening starts now: an interface that goes away from here on is heard of.
    listener->Hear();
    if (cards.bindings.empty())
        cards.error = "no wireless interface found: the kernel reports none";
    return cards;
}

} // namespace driver::kernel
