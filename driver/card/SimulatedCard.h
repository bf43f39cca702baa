// The simulated 802.11b card behind its miniport driver: answers every request the utility sends, with a
// card model that moves in time (see CardModel), reads its parameters from the driver-parameter store
// when it starts, and shows its presence to the system (see CardPresence).
//
//   auto clock = std::make_shared<driver::ManualClock>();
//   auto card = std::make_shared<driver::SimulatedCard>(driver::DefaultScenario().value(), clock);
//   host->AddBinding(u"WRX50401", card);
//   clock->Advance(2000); card->Poll();   // timed events happen even without requests
//
// Length rules: a query needs a buffer of at least the OID's fixed length and gets that many bytes; a set
// must carry exactly that many. Otherwise NDIS_STATUS_INVALID_LENGTH with bytesNeeded = the fixed length.
// An OID the card does not know, or a direction it does not offer, gets NDIS_STATUS_NOT_SUPPORTED; a
// value out of range NDIS_STATUS_INVALID_DATA; a request while the card is out NDIS_STATUS_ADAPTER_REMOVED.
//
// Thread safety: every member may be called from any thread. Presence changes (registry entry, host
// binding, IP helper, broadcasts) run outside the card's lock, in the order they happened.
#pragma once

#include "driver/Miniport.h"
#include "driver/base/CardPresence.h"
#include "driver/base/Clock.h"
#include "driver/card/CardModel.h"
#include "driver/card/CardTicker.h"
#include "driver/card/Scenario.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace driver {

struct SimulatedCardOptions {
    // Install the parameter defaults on an empty store, read the parameters at every start, and keep the
    // active-driver entry while the card is in (together with announcePresence).
    bool useStore = true;
    // Register the card's interface with the IP helper and broadcast arrival and removal.
    bool announcePresence = true;
    PresenceHooks hooks;
    // Keep the active-driver entry (with useStore and announcePresence).
    bool activeEntry = true;
};

class SimulatedCard final : public Miniport, public std::enable_shared_from_this<SimulatedCard> {
public:
    SimulatedCard(Scenario scenario, std::shared_ptr<const Clock> clock, SimulatedCardOptions options = {});
    ~SimulatedCard() override;
    SimulatedCard(const SimulatedCard&) = delete;
    SimulatedCard& operator=(const SimulatedCard&) = delete;

    void Request(const MiniportRequest& request, Completion complete) override;

    // Lets everything due by now happen: scenario events, the end of a survey, presence changes.
    void Poll();
    // When Poll next has something to do, on the card's clock; none while nothing is waiting. A request
    // may bring a new one (a survey started).
    std::optional<std::uint64_t> NextDueMs() const;
    // Takes the card out of its slot, or puts it back (which restarts it). No effect when already so.
    void RemoveCard();
    void InsertCard();
    bool IsInserted() const;
    // Polls on a thread of its own at this period until the card is destroyed. The card must be owned by
    // a shared_ptr.
    void StartTicking(std::chrono::milliseconds period);

    // Fault injection: the next `times` requests for oid fail with status (times < 0: all of them).
    void FailOid(std::uint32_t oid, std::uint32_t status, int times = 1);
    // How many requests an injected fault has failed so far, per OID.
    int FaultsFired(std::uint32_t oid) const;
    void ClearFaults();

    // For tests: the card's state, under the caller's care (no request may run meanwhile).
    const CardModel& model() const { return m_model; }

private:
    struct Fault {
        std::uint32_t status = 0;
        int remaining = 0;
        int fired = 0;
    };

    MiniportReply Answer(const MiniportRequest& request);
    bool TakeFault(std::uint32_t oid, std::uint32_t& status);
    void RunPresenceChanges();

    Scenario m_scenario;
    std::shared_ptr<const Clock> m_clock;

    mutable std::mutex m_mutex;
    CardModel m_model;
    std::map<std::uint32_t, Fault> m_faults;

    // Recursive: a listener of a broadcast may send the card a request on the same thread.
    std::recursive_mutex m_presenceMutex;
    CardPresence m_presence;

    std::unique_ptr<CardTicker> m_ticker; // last: stops before anything it polls goes
};

} // namespace driver
