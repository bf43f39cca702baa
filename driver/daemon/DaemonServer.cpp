#include "driver/daemon/DaemonServer.h"

#include "driver/host/WipeBytes.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/win/DeviceNotify.h"
#include "platform/win/IpHelper.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace driver {

using pcandis4::Call;
using pcandis4::Op;
using pcandis4::Phase;
using pcandis4::Reply;

namespace {
// Connections count up from 1; these two never collide with them.
constexpr std::uint64_t kListenerToken = 0;
constexpr std::uint64_t kWakeToken = ~std::uint64_t{0};
// A queued reply for this connection goes to every client (connections count from 1).
constexpr std::uint64_t kEveryClient = 0;

Reply Refusal(std::uint32_t id, LONG code)
{
    Reply reply;
    reply.id = id;
    reply.result = static_cast<std::uint32_t>(code);
    return reply;
}

// The WEP key block, set or read: every buffer it passes through is wiped once it has been used.
bool CarriesKey(const Call& call)
{
    return call.op == Op::Request && call.oid == ndis::OID_PRIV_KEY_BLOCK;
}

int MillisecondsUntil(DaemonClock::time_point due, DaemonClock::time_point now)
{
    if (due <= now)
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    return static_cast<int>(std::min<long long>(ms, 60 * 60 * 1000));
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

DaemonServer::DaemonServer(std::shared_ptr<DriverHost> host, int listener, std::ostream& log, DaemonLimits limits)
    : m_host(std::move(host)),
      m_listener(listener),
      m_log(log, limits.logInterval, limits.logBurst),
      m_limits(limits),
      m_completions(std::make_shared<CompletionQueue>())
{
    // The card's arrival and removal happen here; every client hears of them with its next answer.
    m_deviceToken = win::SubscribeDeviceChanges([queue = m_completions](UINT event, const void* header) {
        const win::DeviceBroadcast broadcast = win::ReadDeviceBroadcast(header);
        if (broadcast.deviceType == DBT_DEVTYP_PORT)
            queue->Post(kEveryClient, pcandis4::DeviceChangeReply(event, broadcast.portName));
    });
}

DaemonServer::~DaemonServer()
{
    win::UnsubscribeDeviceChanges(m_deviceToken);
}

void DaemonServer::Stop() noexcept
{
    m_stopping.store(true);
    m_completions->Wake();
}

void DaemonServer::Run()
{
    m_epoll.Reset();
    m_epoll = pcandis4::UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    if (!m_epoll || !Watch(m_listener, kListenerToken, false) || !Watch(m_completions->WakeFd(), kWakeToken, false)) {
        Log("wlan-driverd: cannot watch the socket");
        return;
    }
    epoll_event events[32];
    while (!m_stopping.load()) {
        const int ready = ::epoll_wait(m_epoll.Get(), events, 32, ExpireDeadlines());
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Log("wlan-driverd: waiting for clients failed");
            break;
        }
        for (int i = 0; i < ready; ++i)
            OnEvent(events[i].data.u64, events[i].events);
    }
    while (!m_connections.empty())
        Drop(m_connections.begin()->first, nullptr);
    m_log.Flush(DaemonClock::time_point::max());
}

int DaemonServer::ExpireDeadlines()
{
    const auto now = DaemonClock::now();
    m_log.Flush(now);
    std::vector<std::pair<ConnectionId, const char*>> expired;
    std::optional<DaemonClock::time_point> next = m_log.NextDue();
    for (const auto& [id, connection] : m_connections) {
        const auto due = connection->Deadline(m_limits);
        if (!due)
            continue;
        if (*due <= now)
            expired.emplace_back(id,
                                 connection->FrameUnfinished()      ? "frame left unfinished"
                                     : connection->RepliesStalled() ? "stopped taking replies"
                                                                    : "idle with nothing open");
        else if (!next || *due < *next)
            next = due;
    }
    for (const auto& [id, why] : expired)
        Drop(id, why);
    return next ? MillisecondsUntil(*next, now) : -1;
}

void DaemonServer::Log(const std::string& line)
{
    m_log.Write(line, DaemonClock::now());
}

void DaemonServer::OnEvent(std::uint64_t token, std::uint32_t events)
{
    if (token == kWakeToken) {
        DeliverQueued();
        return;
    }
    if (token == kListenerToken) {
        Accept();
        return;
    }
    auto it = m_connections.find(token);
    if (it == m_connections.end())
        return; // dropped earlier in the same round
    Connection& connection = *it->second;
    if ((events & EPOLLOUT) && !connection.Flush()) {
        Drop(token, "connection failed");
        return;
    }
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) && !Serve(token, connection))
        return;
    WatchOutput(token, connection);
}

bool DaemonServer::Watch(int fd, std::uint64_t token, bool output)
{
    epoll_event event{};
    event.events = EPOLLIN | (output ? EPOLLOUT : 0u);
    event.data.u64 = token;
    return ::epoll_ctl(m_epoll.Get(), EPOLL_CTL_ADD, fd, &event) == 0;
}

// Asks for room to write only while replies wait for it, so an idle client never wakes the loop.
void DaemonServer::WatchOutput(ConnectionId id, Connection& connection)
{
    const bool wanted = connection.HasUnsent();
    if (wanted == connection.WatchingOutput())
        return;
    epoll_event event{};
    event.events = EPOLLIN | (wanted ? EPOLLOUT : 0u);
    event.data.u64 = id;
    ::epoll_ctl(m_epoll.Get(), EPOLL_CTL_MOD, connection.Fd(), &event);
    connection.SetWatchingOutput(wanted);
}

void DaemonServer::Accept()
{
    for (;;) {
        pcandis4::UniqueFd fd(::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return;
        const std::optional<PeerCredentials> peer = ReadPeerCredentials(fd.Get());
        if (!peer || !PeerAllowed(*peer, ::geteuid(), m_access)) {
            Log(m_access.group ? "wlan-driverd: refused a client of another user outside the daemon's group"
                               : "wlan-driverd: refused a client of another user");
            continue;
        }
        if (m_connections.size() >= m_limits.maxClients) {
            Log("wlan-driverd: refused a client: " + std::to_string(m_limits.maxClients) +
                " connections are open, the most one daemon serves");
            continue;
        }
        const ConnectionId id = m_nextConnection++;
        if (!Watch(fd.Get(), id, false))
            continue;
        m_connections[id] = std::make_unique<Connection>(std::move(fd), DaemonClock::now());
        m_clientCount.store(m_connections.size());
    }
}

bool DaemonServer::Serve(ConnectionId id, Connection& connection)
{
    if (!connection.Receive(DaemonClock::now())) {
        Drop(id, nullptr);
        return false;
    }
    for (;;) {
        std::span<const std::uint8_t> body;
        const auto status = connection.Reader().Next(body);
        if (status == pcandis4::FrameReader::Status::NeedMore) {
            connection.WipeRead();
            connection.FramesTaken(DaemonClock::now());
            return true;
        }
        if (status == pcandis4::FrameReader::Status::Malformed) {
            Drop(id, "frame length out of bounds");
            return false;
        }
        base::Result<Call> decoded = pcandis4::DecodeCall(body);
        if (!decoded.ok()) {
            Drop(id, decoded.error().problem.c_str());
            return false;
        }
        const bool secret = CarriesKey(decoded.value());
        if (secret)
            connection.MarkSecretRead();
        const bool handled = HandleCall(id, connection, decoded.value());
        if (secret)
            WipeBytes(decoded.value().data);
        if (!handled) {
            Drop(id, "connection failed");
            return false;
        }
    }
}

bool DaemonServer::HandleCall(ConnectionId id, Connection& connection, const Call& call)
{
    if (call.op == Op::GetStorePath || call.op == Op::GetCardInterfaces)
        return SendReply(connection, DescribeSelf(call));
    const bool onAdapter = call.op == Op::Request || call.op == Op::CloseAdapter;
    if (onAdapter && connection.Adapters().count(call.adapter) == 0)
        return SendReply(connection, Refusal(call.id, ERROR_INVALID_HANDLE));
    if (call.op == Op::OpenAdapter && connection.Adapters().size() >= m_limits.maxAdaptersPerClient) {
        Log("wlan-driverd: refused an adapter open: a client may hold " +
            std::to_string(m_limits.maxAdaptersPerClient) + " open adapters");
        return SendReply(connection, Refusal(call.id, ERROR_TOO_MANY_OPEN_FILES));
    }

    const bool secret = CarriesKey(call);
    auto slot = std::make_shared<CallSlot>();
    m_host->Handle(call, [completions = m_completions, slot, id, callId = call.id](Reply reply) {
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
        ++connection.PendingRequests();
        return SendReply(connection, pending);
    }
    Reply& reply = slot->reply;
    reply.phase = Phase::Completed;
    if (call.op == Op::OpenAdapter && reply.result == 0)
        connection.Adapters().insert(reply.value);
    if (call.op == Op::CloseAdapter && reply.result == 0)
        connection.Adapters().erase(call.adapter);
    const bool sent = SendReply(connection, reply, secret);
    if (secret)
        WipeBytes(reply.data);
    return sent;
}

// What only this process knows: its store, and the card interfaces its cards registered here.
Reply DaemonServer::DescribeSelf(const Call& call) const
{
    Reply reply;
    reply.id = call.id;
    if (call.op == Op::GetStorePath) {
        reply.data.assign(m_storePath.begin(), m_storePath.end());
        return reply;
    }
    std::vector<pcandis4::CardInterface> cards;
    for (const win::CardInterfaceInfo& card : win::ListCardInterfaces())
        cards.push_back({card.bindingName.str(), card.ipv4, card.mac, static_cast<std::uint8_t>(card.driver)});
    reply.data = pcandis4::EncodeCardInterfaces(cards);
    return reply;
}

bool DaemonServer::SendReply(Connection& connection, const Reply& reply, bool secret)
{
    m_frame.clear();
    if (!pcandis4::EncodeReply(reply, m_frame))
        pcandis4::EncodeReply(Refusal(reply.id, ERROR_GEN_FAILURE), m_frame);
    const bool sent = connection.Send(m_frame, secret);
    if (secret)
        WipeBytes(m_frame);
    return sent;
}

// A completion may answer a read of the key block: its bytes are wiped once sent. Completions are few
// (only requests the miniport kept), so each one is.
void DaemonServer::DeliverQueued()
{
    for (auto& [id, reply] : m_completions->Take()) {
        if (id == kEveryClient) {
            SendToEveryClient(reply);
            continue;
        }
        auto it = m_connections.find(id);
        if (it == m_connections.end()) {
            WipeBytes(reply.data);
            continue; // the client left before its request completed
        }
        Connection& connection = *it->second;
        if (connection.PendingRequests() > 0)
            --connection.PendingRequests();
        const bool sent = SendReply(connection, reply, true);
        WipeBytes(reply.data);
        if (!sent)
            Drop(id, "connection failed");
        else
            WatchOutput(id, connection);
    }
}

void DaemonServer::SendToEveryClient(const pcandis4::Reply& reply)
{
    std::vector<ConnectionId> failed;
    for (auto& [id, connection] : m_connections) {
        if (SendReply(*connection, reply))
            WatchOutput(id, *connection);
        else
            failed.push_back(id);
    }
    for (ConnectionId id : failed)
        Drop(id, "connection failed");
}

void DaemonServer::Drop(ConnectionId id, const char* why)
{
    auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    if (why)
        Log(std::string("wlan-driverd: dropped a client: ") + why);
    // The adapters a client opened are its own; nobody else can close them once it has gone.
    for (std::uint32_t adapter : it->second->Adapters()) {
        Call close;
        close.op = Op::CloseAdapter;
        close.adapter = adapter;
        m_host->Handle(close, [](const Reply&) {});
    }
    m_connections.erase(it);
    m_clientCount.store(m_connections.size());
}

} // namespace driver
