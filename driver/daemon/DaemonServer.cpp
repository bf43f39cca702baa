#include "driver/daemon/DaemonServer.h"

#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/win/WinTypes.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace driver {

using pcandis4::Call;
using pcandis4::Op;
using pcandis4::Phase;
using pcandis4::Reply;

namespace {
// Beyond this many clients a new one is turned away; they are all this user's, so it only guards
// against a runaway.
constexpr std::size_t kMaxClients = 256;

Reply Refusal(std::uint32_t id, LONG code)
{
    Reply reply;
    reply.id = id;
    reply.result = static_cast<std::uint32_t>(code);
    return reply;
}
} // namespace

// Where a call's reply meets the loop. The loop hands the call to the host, then looks: a reply already
// here went out as Completed; otherwise the loop sends Pending and the completion, when it comes, goes
// through the queue as a Completion.
struct DaemonServer::CallSlot {
    enum : int { kInHost = 0, kAnswered = 1, kPending = 2 };
    std::atomic<int> stage{kInHost};
    Reply reply;
};

DaemonServer::DaemonServer(std::shared_ptr<DriverHost> host, int listener, std::ostream& log)
    : host_(std::move(host)), listener_(listener), log_(log), completions_(std::make_shared<CompletionQueue>())
{
}

void DaemonServer::Stop() noexcept
{
    stopping_.store(true);
    completions_->Wake();
}

void DaemonServer::Run()
{
    std::vector<pollfd> fds;
    std::vector<ConnectionId> ids;
    while (!stopping_.load()) {
        fds.assign({{listener_, POLLIN, 0}, {completions_->WakeFd(), POLLIN, 0}});
        ids.clear();
        for (const auto& [id, connection] : connections_) {
            const short events = static_cast<short>(POLLIN | (connection->HasUnsent() ? POLLOUT : 0));
            fds.push_back({connection->Fd(), events, 0});
            ids.push_back(id);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            log_ << "wlan-driverd: poll failed\n";
            break;
        }
        if (fds[1].revents != 0)
            DeliverQueued();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const short revents = fds[i + 2].revents;
            auto it = connections_.find(ids[i]);
            if (revents == 0 || it == connections_.end())
                continue;
            if ((revents & POLLOUT) && !it->second->Flush()) {
                Drop(ids[i], "connection failed");
                continue;
            }
            if (revents & (POLLIN | POLLHUP | POLLERR))
                Serve(ids[i], *it->second);
        }
        if (fds[0].revents & POLLIN)
            Accept();
    }
    while (!connections_.empty())
        Drop(connections_.begin()->first, nullptr);
}

void DaemonServer::Accept()
{
    for (;;) {
        pcandis4::UniqueFd fd(::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return;
        if (!pcandis4::PeerIsOwnUser(fd.Get())) {
            log_ << "wlan-driverd: refused a client of another user\n";
            continue;
        }
        if (connections_.size() >= kMaxClients) {
            log_ << "wlan-driverd: refused a client: too many clients\n";
            continue;
        }
        connections_[nextConnection_++] = std::make_unique<Connection>(std::move(fd));
        clientCount_.store(connections_.size());
    }
}

void DaemonServer::Serve(ConnectionId id, Connection& connection)
{
    if (!connection.Receive()) {
        Drop(id, nullptr);
        return;
    }
    for (;;) {
        std::span<const std::uint8_t> body;
        const auto status = connection.Reader().Next(body);
        if (status == pcandis4::FrameReader::Status::NeedMore)
            return;
        if (status == pcandis4::FrameReader::Status::Malformed) {
            Drop(id, "frame length out of bounds");
            return;
        }
        const pcandis4::Decoded<Call> decoded = pcandis4::DecodeCall(body);
        if (!decoded.ok) {
            Drop(id, decoded.error);
            return;
        }
        if (!HandleCall(id, connection, decoded.value)) {
            Drop(id, "connection failed");
            return;
        }
    }
}

bool DaemonServer::HandleCall(ConnectionId id, Connection& connection, const Call& call)
{
    const bool onAdapter = call.op == Op::Request || call.op == Op::CloseAdapter;
    if (onAdapter && connection.Adapters().count(call.adapter) == 0)
        return SendReply(connection, Refusal(call.id, ERROR_INVALID_HANDLE));

    auto slot = std::make_shared<CallSlot>();
    host_->Handle(call, [completions = completions_, slot, id, callId = call.id](Reply reply) {
        reply.id = callId;
        slot->reply = std::move(reply);
        int expected = CallSlot::kInHost;
        if (slot->stage.compare_exchange_strong(expected, CallSlot::kAnswered))
            return;
        Reply late = std::move(slot->reply);
        late.phase = Phase::Completion;
        completions->Post(id, std::move(late));
    });

    int expected = CallSlot::kInHost;
    if (slot->stage.compare_exchange_strong(expected, CallSlot::kPending)) {
        Reply pending;
        pending.phase = Phase::Pending;
        pending.id = call.id;
        return SendReply(connection, pending);
    }
    Reply& reply = slot->reply;
    reply.phase = Phase::Completed;
    if (call.op == Op::OpenAdapter && reply.result == 0)
        connection.Adapters().insert(reply.value);
    if (call.op == Op::CloseAdapter && reply.result == 0)
        connection.Adapters().erase(call.adapter);
    return SendReply(connection, reply);
}

bool DaemonServer::SendReply(Connection& connection, const Reply& reply)
{
    frame_.clear();
    if (!pcandis4::EncodeReply(reply, frame_))
        pcandis4::EncodeReply(Refusal(reply.id, ERROR_GEN_FAILURE), frame_);
    return connection.Send(frame_);
}

void DaemonServer::DeliverQueued()
{
    for (auto& [id, reply] : completions_->Take()) {
        auto it = connections_.find(id);
        if (it == connections_.end())
            continue;   // the client left before its request completed
        if (!SendReply(*it->second, reply))
            Drop(id, "connection failed");
    }
}

void DaemonServer::Drop(ConnectionId id, const char* why)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    if (why)
        log_ << "wlan-driverd: dropped a client: " << why << '\n';
    // The adapters a client opened are its own; nobody else can close them once it has gone.
    for (std::uint32_t adapter : it->second->Adapters()) {
        Call close;
        close.op = Op::CloseAdapter;
        close.adapter = adapter;
        host_->Handle(close, [](Reply) {});
    }
    connections_.erase(it);
    clientCount_.store(connections_.size());
}

} // namespace driver
