// Serves a driver host to the clients of a listening Unix socket, on one thread with an event loop. Each
// client is checked to run as this user (or in the daemon's group, when it has one); a client that sends a
// malformed, truncated or oversize frame is disconnected and the others are served on. A request the miniport keeps is acknowledged as pending at
// once and its completion is sent when it comes, from whatever thread it comes. Port devices that arrive or
// go in this process (the card's insertion and removal) are told to every client with its next answer.
// The limits (DaemonLimits) bound what one client may hold; refusals and drops are logged through a
// limiter, so a runaway client writes one line and one count per interval.
#pragma once

#include "driver/daemon/CompletionQueue.h"
#include "driver/daemon/Connection.h"
#include "driver/daemon/DaemonLimits.h"
#include "driver/daemon/LogLimiter.h"
#include "driver/daemon/PeerAccess.h"
#include "driver/host/DriverHost.h"
#include "platform/pcandis4/UniqueFd.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace driver {

class DaemonServer {
public:
    // `listener` is a bound, listening, non-blocking socket. Refusals are logged to `log`.
    DaemonServer(std::shared_ptr<DriverHost> host, int listener, std::ostream& log, DaemonLimits limits = {});
    ~DaemonServer();
    DaemonServer(const DaemonServer&) = delete;
    DaemonServer& operator=(const DaemonServer&) = delete;

    // Serves until Stop. Every client is disconnected on return.
    void Run();
    // Ends Run from any thread, and from a signal handler.
    void Stop() noexcept;
    // The store the driver reads, told to clients that ask so that they write where it reads.
    void SetStorePath(std::string path) { m_storePath = std::move(path); }
    // Who besides this user may connect (by default nobody).
    void SetAccess(SocketAccess access) { m_access = access; }
    // Clients connected now.
    std::size_t ClientCount() const { return m_clientCount.load(); }

private:
    using ConnectionId = std::uint64_t;
    struct CallSlot;

    void OnEvent(std::uint64_t token, std::uint32_t events);
    bool Watch(int fd, std::uint64_t token, bool output);
    void WatchOutput(ConnectionId id, Connection& connection);
    void Accept();
    // False when the connection was dropped.
    bool Serve(ConnectionId id, Connection& connection);
    bool HandleCall(ConnectionId id, Connection& connection, const pcandis4::Call& call);
    pcandis4::Reply DescribeSelf(const pcandis4::Call& call) const;
    void DeliverQueued();
    bool SendReply(Connection& connection, const pcandis4::Reply& reply, bool secret = false);
    void SendToEveryClient(const pcandis4::Reply& reply);
    void Drop(ConnectionId id, const char* why);
    // Closes the connections whose deadline has passed; the time until the next deadline (-1: none).
    int ExpireDeadlines();
    void Log(const std::string& line);

    std::shared_ptr<DriverHost> m_host;
    int m_listener;
    LogLimiter m_log;
    DaemonLimits m_limits;
    std::shared_ptr<CompletionQueue> m_completions;
    pcandis4::UniqueFd m_epoll;
    std::atomic<bool> m_stopping{false};
    std::map<ConnectionId, std::unique_ptr<Connection>> m_connections;
    ConnectionId m_nextConnection = 1;
    std::atomic<std::size_t> m_clientCount{0};
    std::vector<std::uint8_t> m_frame;
    int m_deviceToken = 0;
    std::string m_storePath;
    SocketAccess m_access;
};

} // namespace driver
