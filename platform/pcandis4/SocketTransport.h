// Calls carried to the driver daemon over its Unix socket, one frame each way. Replies are read by the
// caller's own thread while it starts or awaits a call, so an answered call costs one write and one read.
// A daemon that closes the connection, dies or sends a malformed frame fails every call still open on it.
#pragma once

#include "platform/pcandis4/ClientTransport.h"
#include "platform/pcandis4/FrameReader.h"
#include "platform/pcandis4/UniqueFd.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace pcandis4 {

class SocketTransport final : public ClientTransport {
public:
    // A transport on the daemon at `path`, or null when none of ours answers there.
    static std::shared_ptr<SocketTransport> Connect(const std::string& path);
    explicit SocketTransport(UniqueFd fd);

    bool Start(Call& call, const std::shared_ptr<CallState>& state) override;
    void Await(CallState& state, Clock::time_point deadline) override;
    bool Alive() override;

    // Called once the notices of port devices that came with an answer are in, before they are passed
    // on: what the daemon hosts has changed.
    void SetDevicesChanged(std::function<void()> changed);
    // Calls sent and not answered yet, those given up on included.
    std::size_t Outstanding() const;
    // The bytes the transport keeps for its next frame out; they never hold a sent frame.
    std::span<const std::uint8_t> SendBuffer() const;

private:
    enum class Read { Reply, TimedOut, Gone };

    bool StartLocked(Call& call, const std::shared_ptr<CallState>& state);
    void WipeSendBuffer(std::size_t used);
    void DrainLocked();
    void Announce(std::vector<Reply> notices);
    void AwaitLocked(CallState& state, Clock::time_point deadline);
    Read ReadOne(Clock::time_point deadline, Reply& reply);
    void Dispatch(Reply reply);
    void Die();
    void SetReceiveTimeout(Clock::duration remaining);

    mutable std::mutex m_io;
    UniqueFd m_fd;
    FrameReader m_reader;
    std::vector<std::uint8_t> m_out;
    std::unordered_map<std::uint32_t, std::shared_ptr<CallState>> m_outstanding;
    std::vector<Reply> m_notices; // device changes read with the replies, passed on once the lock is let go
    // Device changes on their way to the handler, in the order the daemon sent them; one caller at a time
    // passes them on, so a call made while hearing of one cannot pass a later one on first.
    std::mutex m_announce;
    std::deque<Reply> m_toAnnounce;
    bool m_announcing = false;
    std::uint32_t m_nextId = 1;
    long m_receiveTimeoutMs = -1;
    std::atomic<bool> m_alive{true};
    std::function<void()> m_devicesChanged;
};

} // namespace pcandis4
