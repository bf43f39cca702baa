// A miniport for tests: answers queries from a table, records every request, and keeps the requests of
// chosen OIDs pending until the test completes them (from whatever thread it runs on).
#pragma once

#include "driver/Miniport.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace testing_support {

class RecordingMiniport final : public driver::Miniport {
public:
    // A query of `oid` gets `value` when the buffer holds it, else NDIS_STATUS_INVALID_LENGTH.
    void Answer(std::uint32_t oid, std::vector<std::uint8_t> value);
    // Any request of `oid` gets exactly `reply`.
    void Reply(std::uint32_t oid, driver::MiniportReply reply);
    // Requests of `oid` are kept until CompleteKept.
    void Keep(std::uint32_t oid);

    std::size_t KeptCount() const;
    // Completes the oldest kept request; false when none is kept.
    bool CompleteKept(driver::MiniportReply reply);
    std::vector<driver::MiniportRequest> Requests() const;

    void Request(const driver::MiniportRequest& request, driver::Completion complete) override;

private:
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, std::vector<std::uint8_t>> m_answers;
    std::map<std::uint32_t, driver::MiniportReply> m_replies;
    std::vector<std::uint32_t> m_keptOids;
    std::deque<driver::Completion> m_kept;
    std::vector<driver::MiniportRequest> m_requests;
};

} // namespace testing_support
