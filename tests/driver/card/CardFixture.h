// A simulated card on a virtual clock, spoken to directly through its miniport interface.
#pragma once

#include "driver/base/Clock.h"
#include "driver/card/Scenario.h"
#include "driver/card/SimulatedCard.h"
#include "platform/ndis/ByteOrder.h"
#include "platform/ndis/NdisStatus.h"
#include "platform/ndis/Oids.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cardtest {

using Bytes = std::vector<std::uint8_t>;

Bytes Word(std::uint32_t value);
Bytes Mac(const driver::MacAddress& mac);
std::uint32_t FixedLength(std::uint32_t oid);
// The 36-byte SSID request.
Bytes SsidRequest(const std::string& ssid);
// A scenario of `count` infrastructure networks named "Net0", "Net1", ... on rotating channels.
std::vector<driver::ScenarioNetwork> ManyNetworks(std::size_t count);

class CardFixture : public ::testing::Test {
protected:
    // The card goes before anything a test keeps for it (a store, listeners).
    void TearDown() override { card.reset(); }

    // Starts the card on the scenario; by default it keeps nothing outside itself.
    void Start(driver::Scenario scenario = driver::DefaultScenario().value(), bool useStore = false,
               bool announce = false, driver::PresenceHooks hooks = {});

    driver::MiniportReply Query(std::uint32_t oid, std::uint32_t length);
    driver::MiniportReply Query(std::uint32_t oid) { return Query(oid, FixedLength(oid)); }
    // A query whose buffer carries a selector.
    driver::MiniportReply QueryWith(std::uint32_t oid, const Bytes& buffer);
    driver::MiniportReply Set(std::uint32_t oid, const Bytes& data);
    std::uint32_t QueryWord(std::uint32_t oid);
    std::uint64_t QueryWide(std::uint32_t oid);
    void SetOk(std::uint32_t oid, const Bytes& data);
    void SetSsid(const std::string& ssid);
    // Moves virtual time and lets the card act on it.
    void Advance(std::uint64_t ms);

    std::shared_ptr<driver::ManualClock> clock = std::make_shared<driver::ManualClock>(1000);
    std::shared_ptr<driver::SimulatedCard> card;
};

} // namespace cardtest
