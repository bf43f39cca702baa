// A client of the daemon that speaks its frames by hand, so a test can send exactly what a runaway or
// broken client would. Every read is bounded (10 s) and only against a hang.
#pragma once

#include "platform/pcandis4/FrameReader.h"
#include "platform/pcandis4/Messages.h"
#include "platform/pcandis4/UniqueFd.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

class RawClient {
public:
    explicit RawClient(const std::string& socketPath);

    bool Connected() const { return static_cast<bool>(m_fd); }
    bool SendBytes(std::span<const std::uint8_t> bytes);
    // Sends `call` with the next id; its reply, skipping device-change notices (kept for NextNotice).
    std::optional<pcandis4::Reply> Ask(pcandis4::Call call);
    // The next reply of any kind, or nothing when the daemon closed the connection or the bound passed.
    std::optional<pcandis4::Reply> Next();
    // True once the daemon closed this connection (within the bound).
    bool ClosedByDaemon();
    // The same without reading anything, as a client that never takes its replies.
    bool HungUpWithoutReading();

    std::optional<pcandis4::Reply> Open(const std::u16string& binding);
    std::optional<pcandis4::Reply> Close(std::uint32_t adapter);
    std::optional<pcandis4::Reply> Request(std::uint32_t adapter, std::uint32_t type, std::uint32_t oid,
                                           std::vector<std::uint8_t> data);
    // The daemon's process id, as the socket tells it.
    pid_t PeerPid() const;

private:
    pcandis4::UniqueFd m_fd;
    pcandis4::FrameReader m_reader;
    std::uint32_t m_nextId = 1;
};

pcandis4::Call OpenCall(const std::u16string& binding);

} // namespace testing_support
