// One client of the daemon: the bytes it sent that do not make a whole frame yet, the replies it has not
// taken yet, and the adapters it opened (it may use no others, and they are closed when it goes).
#pragma once

#include "platform/pcandis4/FrameReader.h"
#include "platform/pcandis4/UniqueFd.h"

#include <cstdint>
#include <set>
#include <vector>

namespace driver {

class Connection {
public:
    explicit Connection(pcandis4::UniqueFd fd) : fd_(std::move(fd)) {}

    int Fd() const { return fd_.Get(); }
    pcandis4::FrameReader& Reader() { return reader_; }

    // Reads what has arrived; false when the client closed the connection or it failed.
    bool Receive();
    // Sends a whole frame now, or keeps the rest until the socket takes it; false when the connection
    // failed or the client stopped taking replies.
    bool Send(const std::vector<std::uint8_t>& frame);
    // Sends what was kept; false when the connection failed.
    bool Flush();
    bool HasUnsent() const { return !unsent_.empty(); }

    std::set<std::uint32_t>& Adapters() { return adapters_; }

    // Whether the loop waits for room to write on this connection.
    bool WatchingOutput() const { return watchingOutput_; }
    void SetWatchingOutput(bool watching) { watchingOutput_ = watching; }

private:
    pcandis4::UniqueFd fd_;
    pcandis4::FrameReader reader_;
    std::vector<std::uint8_t> unsent_;
    std::set<std::uint32_t> adapters_;
    bool watchingOutput_ = false;
};

} // namespace driver
