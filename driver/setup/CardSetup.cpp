#include "driver/setup/CardSetup.h"

#include "driver/host/StandInMiniport.h"
#include "platform/win/Registry.h"

namespace driver {

namespace {

constexpr std::chrono::milliseconds kTickPeriod{50};

std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// A wired adapter's address, different for every binding of the scenario.
std::array<std::uint8_t, 6> WiredMac(std::size_t index)
{
    return {0x00, 0x50, 0xBF, 0x12, 0x34, static_cast<std::uint8_t>(0x56 + index)};
}

// The host binds the card again when it comes back into its slot, and unbinds it when it goes.
PresenceHooks HostHooks(const std::weak_ptr<DriverHost>& host,
                        const std::shared_ptr<std::weak_ptr<SimulatedCard>>& card, const std::u16string& name)
{
    PresenceHooks hooks;
    hooks.bindingAdded = [host, card, name] {
        const auto h = host.lock();
        const auto c = card->lock();
        if (h && c)
            h->AddBinding(name, c);
    };
    hooks.bindingRemoved = [host, name] {
        if (const auto h = host.lock())
            h->RemoveBinding(name);
    };
    return hooks;
}

} // namespace

CardSetup MakeCardSetup(const CardSetupOptions& options)
{
    const base::Result<Scenario> scenario = options.scenarioPath.empty() ? DefaultScenario()
                                                                         : LoadScenarioFile(options.scenarioPath);
    if (!scenario.ok())
        return scenario.error();
    if (!options.storePath.empty())
        win::SetRegistryPath(options.storePath);

    const bool ownClock = options.clock == nullptr;
    const std::shared_ptr<const Clock> clock = ownClock ? std::make_shared<SteadyClock>() : options.clock;
    HostedCard setup;
    setup.host = std::make_shared<DriverHost>();
    const ScenarioBinding* cardBinding = scenario.value().CardBinding();
    auto cardSlot = std::make_shared<std::weak_ptr<SimulatedCard>>();

    for (std::size_t i = 0; i < scenario.value().bindings.size(); ++i) {
        const ScenarioBinding& binding = scenario.value().bindings[i];
        const std::u16string name = Widen(binding.name);
        if (!binding.wireless) {
            setup.host->AddBinding(name,
                                   std::make_shared<StandInMiniport>(StandInMiniport::Medium::Wired, WiredMac(i)));
            continue;
        }
        // Further wireless bindings get cards of their own that keep no state outside themselves.
        SimulatedCardOptions cardOptions;
        const bool main = &binding == cardBinding;
        cardOptions.useStore = main && !options.storePath.empty();
        cardOptions.announcePresence = main;
        cardOptions.activeEntry = options.activeEntry;
        if (main)
            cardOptions.hooks = HostHooks(setup.host, cardSlot, name);
        auto card = std::make_shared<SimulatedCard>(scenario.value(), clock, std::move(cardOptions));
        setup.host->AddBinding(name, card);
        if (main) {
            *cardSlot = card;
            setup.card = card;
        }
    }
    if (setup.card) {
        setup.card->Poll();
        if (ownClock)
            setup.card->StartTicking(kTickPeriod);
    }
    return setup;
}

} // namespace driver
