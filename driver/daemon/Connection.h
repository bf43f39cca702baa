// One client of the daemon: the bytes it sent that do not make a whole frame yet, the replies it has not
// taken yet, the adapters it opened (it may use no others, and they are closed when it goes), and when
// it was last heard from.
#pragma once

#include "driver/daemon/DaemonLimits.h"
#include "platform/pcandis4/FrameReader.h"
#include "platform/pcandis4/UniqueFd.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace driver {

class Connection {
public:
    Connection(pcandis4::UniqueFd fd, DaemonClock::time_point now) : m_fd(std::move(fd)), m_lastHeard(now) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const { return m_fd.Get(); }
    pcandis4::FrameReader& Reader() { return m_reader; }

    // Reads what has arrived; false when the client closed the connection or it failed.
    bool Receive(DaemonClock::time_point now);
    // After the whole frames were taken: starts the read deadline of a frame left unfinished.
    void FramesTaken(DaemonClock::time_point now);
    // Sends a whole frame now, or keeps the rest until the socket takes it; false when the connection
    // failed or the client stopped taking replies. `secret`: the frame carries a key; what is kept of it
    // is wiped once sent.
    bool Send(const std::vector<std::uint8_t>& frame, bool secret = false);
    // Sends what was kept; false when the connection failed.
    bool Flush();
    bool HasUnsent() const { return !m_unsent.empty(); }

    // A call that carried a key went through the reader: its bytes are wiped once they are taken.
    void MarkSecretRead() { m_secretRead = true; }
    void WipeRead();

    std::set<std::uint32_t>& Adapters() { return m_adapters; }
    // Requests of this client the driver keeps, not completed yet.
    std::size_t& PendingRequests() { return m_pending; }

    // When the loop closes this connection unless something happens before: a frame left unfinished,
    // or replies the client has taken none of, for the read deadline; or nothing held and nothing heard
    // for the idle deadline.
    std::optional<DaemonClock::time_point> Deadline(const DaemonLimits& limits) const;
    bool FrameUnfinished() const { return m_partialSince.has_value(); }
    bool RepliesStalled() const { return m_stalledSince.has_value(); }

    // Whether the loop waits for room to write on this connection.
    bool WatchingOutput() const { return m_watchingOutput; }
    void SetWatchingOutput(bool watching) { m_watchingOutput = watching; }

private:
    pcandis4::UniqueFd m_fd;
    pcandis4::FrameReader m_reader;
    std::vector<std::uint8_t> m_unsent;
    std::set<std::uint32_t> m_adapters;
    std::size_t m_pending = 0;
    DaemonClock::time_point m_lastHeard;
    std::optional<DaemonClock::time_point> m_partialSince;
    // Since when replies have waited without the client taking any of them.
    std::optional<DaemonClock::time_point> m_stalledSince;
    bool m_secretRead = false;
    bool m_secretUnsent = false;
    bool m_watchingOutput = false;
};

} // namespace driver
