// Any bytes given as a scenario either fail with a place and a field, or give a scenario inside its
// bounds that a card can run on: surveyed, queried and carried through all its events.
#include "driver/card/Scenario.h"
#include "driver/card/SimulatedCard.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckBounds(const driver::Scenario& s)
{
    Check(!s.bindings.empty() && s.bindings.size() <= driver::kMaxBindings);
    Check(s.networks.size() <= driver::kMaxNetworks && s.events.size() <= driver::kMaxEvents);
    Check(s.card.eepromBytes % 2 == 0 && s.card.eepromBytes <= driver::kMaxEepromBytes);
    Check(s.card.eeprom.size() <= s.card.eepromBytes / 2 && s.card.bbcr.size() <= driver::kBasebandRegisterCount);
    for (const auto& n : s.networks)
        Check(n.ssid.size() <= driver::kMaxSsidBytes && n.channel >= 1 && n.channel <= 14 && n.rates.size() <= 8);
    for (std::size_t i = 1; i < s.events.size(); ++i)
        Check(s.events[i - 1].atMs <= s.events[i].atMs);
}

void Run(const driver::Scenario& scenario)
{
    auto clock = std::make_shared<driver::ManualClock>();
    driver::SimulatedCardOptions options;
    options.useStore = false;
    options.announcePresence = false;
    auto card = std::make_shared<driver::SimulatedCard>(scenario, clock, options);
    auto send = [&](std::uint32_t type, std::uint32_t oid, std::uint32_t length) {
        card->Request({type, oid, length, std::vector<std::uint8_t>(length)}, [](driver::MiniportReply) {});
    };
    send(ndis::NDIS_REQUEST_SET, ndis::OID_PRIV_BSSID_LIST_SCAN, 0);
    const std::uint64_t end = scenario.events.empty() ? 0 : scenario.events.back().atMs;
    clock->Set(end + scenario.card.surveyMs);
    card->Poll();
    for (const ndis::OidInfo& info : ndis::OID_TABLE) {
        if (ndis::IsQueryKind(info.kind))
            send(ndis::NDIS_REQUEST_QUERY, info.oid, info.length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const base::Result<driver::Scenario> result = driver::ParseScenario(text, "fuzz.json");
    if (!result.ok()) {
        Check(!result.error().input.empty() && !result.error().place.empty() && !result.error().problem.empty());
        return 0;
    }
    CheckBounds(result.value());
    Run(result.value());
    return 0;
}
