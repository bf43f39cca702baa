// A miniport for tests: records every request it gets and answers from a script.
//
//   auto card = std::make_shared<test::ScriptedMiniport>();
//   card->AnswerWord(ndis::OID_PRIV_RSSI, static_cast<std::uint32_t>(-60));   // a query's reply
//   card->Answer(ndis::OID_PRIV_BSSID, {0x00, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E});
//   auto fault = card->Fail(ndis::OID_PRIV_DESIRED_RATES);                     // first request of it fails
//   ...
//   EXPECT_TRUE(card->Fired(fault));
//   EXPECT_EQ(card->Requests().back().data, (Bytes{11, 0, 0, 0, 0, 0, 0, 0}));
//
// Without a script, a query answers NDIS_STATUS_INVALID_OID (so a forgotten answer shows) and a set
// succeeds, taking all its bytes. A scripted query reply longer than the caller's buffer is answered
// NDIS_STATUS_INVALID_LENGTH with the bytes needed, as a real miniport does.
//
// Every member may be called from any thread: the driver host may complete held requests from the test's
// helper thread while the test's main thread is blocked in the request.
#pragma once

#include "driver/Miniport.h"
#include "platform/ndis/NdisStatus.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace test {

using Bytes = std::vector<std::uint8_t>;

// The four little-endian bytes of a 32-bit word.
Bytes Le32(std::uint32_t value);

struct RecordedRequest {
    std::uint32_t type = 0; // ndis::NDIS_REQUEST_QUERY or NDIS_REQUEST_SET
    std::uint32_t oid = 0;
    std::uint32_t bufferLength = 0;
    Bytes data; // set: the bytes sent; query: the buffer as the caller passed it

    bool IsQuery() const { return type == ndis::NDIS_REQUEST_QUERY; }
    bool IsSet() const { return type == ndis::NDIS_REQUEST_SET; }
};

// Which requests a fault or a hold applies to.
enum class Kind { Any, Query, Set };

class ScriptedMiniport final : public driver::Miniport {
public:
    using Handler = std::function<driver::MiniportReply(const driver::MiniportRequest&)>;
    using FaultId = std::size_t;

    ScriptedMiniport() = default;
    ~ScriptedMiniport() override;
    ScriptedMiniport(const ScriptedMiniport&) = delete;
    ScriptedMiniport& operator=(const ScriptedMiniport&) = delete;

    // ---- The script ------------------------------------------------------------------------------------
    // Queries of oid get these bytes with this status (bytes done = the bytes given).
    void Answer(std::uint32_t oid, Bytes reply, std::uint32_t status = ndis::NDIS_STATUS_SUCCESS);
    void AnswerWord(std::uint32_t oid, std::uint32_t value);
    // Every request of oid, query or set, completes with status and no data.
    void AnswerStatus(std::uint32_t oid, std::uint32_t status);
    // Every request of oid, query or set, is answered by handler. The handler runs under the miniport's
    // lock: it must not call back into the miniport.
    void AnswerWith(std::uint32_t oid, Handler handler);
    // Sets of oid store their bytes and later queries of it give them back (a register the card keeps).
    void Remember(std::uint32_t oid);

    // ---- Faults -----------------------------------------------------------------------------------------
    // The nth (1-based) request of oid of the given kind completes with status instead of its answer.
    FaultId Fail(std::uint32_t oid, std::uint32_t status = ndis::NDIS_STATUS_FAILURE, int nth = 1,
                 Kind kind = Kind::Any);
    // Whether that fault met its request.
    bool Fired(FaultId fault) const;

    // ---- Pending requests -------------------------------------------------------------------------------
    // The nth (1-based) request of oid of the given kind is kept, not completed, until CompleteHeld.
    void Hold(std::uint32_t oid, int nth = 1, Kind kind = Kind::Any);
    // Blocks until at least count requests are held (bounded, so a broken test fails instead of hanging).
    bool WaitForHeld(std::size_t count = 1);
    // Completes every held request with its scripted answer; returns how many.
    std::size_t CompleteHeld();
    std::size_t HeldCount() const;
    // A helper thread that waits for the first held request and completes it: the test's own thread can
    // then block in the request itself. Joined by the returned object's destructor.
    std::jthread CompleteHeldFromAnotherThread();

    // ---- What was asked ---------------------------------------------------------------------------------
    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> Requests(std::uint32_t oid) const;
    void ClearRequests();

    void Request(const driver::MiniportRequest& request, driver::Completion complete) override;

private:
    struct Fault {
        std::uint32_t oid;
        std::uint32_t status;
        int nth;
        Kind kind;
        bool fired = false;
    };
    struct HoldRule {
        std::uint32_t oid;
        int nth;
        Kind kind;
    };
    struct Held {
        driver::MiniportReply reply;
        driver::Completion complete;
    };

    static bool Matches(Kind kind, std::uint32_t type);
    int CountOf(std::uint32_t oid, std::uint32_t type, Kind kind) const;
    driver::MiniportReply Answer(const driver::MiniportRequest& request);
    bool TakeHold(std::uint32_t oid, std::uint32_t type);
    bool ApplyFault(const driver::MiniportRequest& request, driver::MiniportReply& reply);

    mutable std::mutex m_mutex;
    std::condition_variable m_heldChanged;
    std::map<std::uint32_t, Handler> m_handlers;
    std::map<std::uint32_t, Bytes> m_remembered;
    std::vector<Fault> m_faults;
    std::vector<HoldRule> m_holds;
    std::vector<Held> m_held;
    std::vector<RecordedRequest> m_requests;
};

} // namespace test
