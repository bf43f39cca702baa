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
    Connection(pcandis4::UniqueFd fd, DaemonClock::time_point now) : fd_(std::move(fd)), lastHeard_(now) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const { return fd_.Get(); }
    pcandis4::FrameReader& Reader() { return reader_; }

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
    bool HasUnsent() const { return !unsent_.empty(); }

    // A call that carried a key went through the reader: its bytes are wiped once they are taken.
    void MarkSecretRead() { secretRead_ = true; }
    void WipeRead();

    std::set<std::uint32_t>& Adapters() { return adapters_; }
    // Requests of this client the driver keeps, not completed yet.
    std::size_t& PendingRequests() { return pending_; }

    // When the loop closes this connection unless something happens before: a frame left unfinished,
    // or replies the client has taken none of, for the read deadline; or nothing held and nothing heard
    // for the idle deadline.
    std::optional<DaemonClock::time_point> Deadline(const DaemonLimits& limits) const;
    bool FrameUnfinished() const { return partialSince_.has_value(); }
    bool RepliesStalled() const { return stalledSince_.has_value(); }

    // Whether the loop waits for room to write on this connection.
    bool WatchingOutput() const { return watchingOutput_; }
    void SetWatchingOutput(bool watching) { watchingOutput_ = watching; }

private:
    pcandis4::UniqueFd fd_;
    pcandis4::FrameReader reader_;
    std::vector<std::uint8_t> unsent_;
    std::set<std::uint32_t> adapters_;
    std::size_t pending_ = 0;
    DaemonClock::time_point lastHeard_;
    std::optional<DaemonClock::time_point> partialSince_;
    // Since when replies have waited without the client taking any of them.
    std::optional<DaemonClock::time_point> stalledSince_;
    bool secretRead_ = false;
    bool secretUnsent_ = false;
    bool watchingOutput_ = false;
};

} // namespace driver
