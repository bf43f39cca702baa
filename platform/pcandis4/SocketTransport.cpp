#include "platform/pcandis4/SocketTransport.h"

#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/pcandis4/W32N.h"
#include "platform/pcandis4/Wipe.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>

namespace pcandis4 {

namespace {

Reply Failure(DWORD code)
{
    Reply reply;
    reply.result = code;
    return reply;
}

timeval ToTimeval(long ms)
{
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

} // namespace

std::shared_ptr<SocketTransport> SocketTransport::Connect(const std::string& path)
{
    UniqueFd fd = ConnectUnix(path);
    if (!fd)
        return nullptr;
    // A daemon that stops reading must not block us in a write for longer than a wait.
    const timeval bound = ToTimeval(static_cast<long>(WaitBoundMs()));
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    return std::make_shared<SocketTransport>(std::move(fd));
}

SocketTransport::SocketTransport(UniqueFd fd) : m_fd(std::move(fd))
{
    // Room for the largest frame from the start: a buffer that grew would leave a copy of what it held
    // (a key, perhaps) in memory it gave back.
    m_out.reserve(kFrameHeader + kMaxFrameBody);
    // Cleared once here; from then on each frame's own bytes are, once it has gone.
    WipeSendBuffer(m_out.capacity());
}

void SocketTransport::SetDevicesChanged(std::function<void()> changed)
{
    std::lock_guard lock(m_io);
    m_devicesChanged = std::move(changed);
}

// Device changes that came with the replies, passed on outside the lock: whoever hears of them may call
// the driver again. Such a call may bring later changes; they wait their turn behind the one being told.
void SocketTransport::Announce(std::vector<Reply> notices)
{
    {
        std::lock_guard lock(m_announce);
        for (Reply& notice : notices)
            m_toAnnounce.push_back(std::move(notice));
        if (m_announcing || m_toAnnounce.empty())
            return;
        m_announcing = true;
    }
    for (;;) {
        Reply notice;
        {
            std::lock_guard lock(m_announce);
            if (m_toAnnounce.empty()) {
                m_announcing = false;
                return;
            }
            notice = std::move(m_toAnnounce.front());
            m_toAnnounce.pop_front();
        }
        std::function<void()> changed;
        {
            std::lock_guard lock(m_io);
            changed = m_devicesChanged;
        }
        if (changed)
            changed();
        NotifyDeviceChange(notice.value, DeviceChangeName(notice));
    }
}

bool SocketTransport::Start(Call& call, const std::shared_ptr<CallState>& state)
{
    std::vector<Reply> notices;
    bool sent = false;
    {
        std::lock_guard lock(m_io);
        sent = StartLocked(call, state);
        notices.swap(m_notices);
    }
    Wipe(call.data);
    Announce(std::move(notices));
    return sent;
}

void SocketTransport::Await(CallState& state, Clock::time_point deadline)
{
    std::vector<Reply> notices;
    {
        std::lock_guard lock(m_io);
        AwaitLocked(state, deadline);
        notices.swap(m_notices);
    }
    Announce(std::move(notices));
}

bool SocketTransport::Alive()
{
    std::vector<Reply> notices;
    {
        std::lock_guard lock(m_io);
        if (m_alive)
            DrainLocked();
        notices.swap(m_notices);
    }
    Announce(std::move(notices));
    return m_alive.load();
}

std::size_t SocketTransport::Outstanding() const
{
    std::lock_guard lock(m_io);
    return m_outstanding.size();
}

std::span<const std::uint8_t> SocketTransport::SendBuffer() const
{
    return {m_out.data(), m_out.capacity()};
}

// Takes in whatever has arrived without waiting: replies, notices, or the end of the connection.
void SocketTransport::DrainLocked()
{
    const auto now = Clock::now();
    while (m_alive) {
        Reply reply;
        if (ReadOne(now, reply) == Read::Reply) {
            Dispatch(std::move(reply));
            continue;
        }
        if (!m_alive)
            return;
        const std::span<std::uint8_t> space = m_reader.Space();
        const ssize_t got = ::recv(m_fd.Get(), space.data(), space.size(), MSG_DONTWAIT);
        if (got > 0) {
            m_reader.Commit(static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        Die();
    }
}

// Only the bytes a frame took: the buffer never grows, so nothing beyond them was written since the last wipe.
void SocketTransport::WipeSendBuffer(std::size_t used)
{
    Wipe(std::span<std::uint8_t>(m_out.data(), std::min(used, m_out.capacity())));
    m_out.clear();
}

// A call is sent without a look for a daemon that went away first: the write itself fails on a connection
// the daemon closed, before any of the call reached one.
bool SocketTransport::StartLocked(Call& call, const std::shared_ptr<CallState>& state)
{
    if (!m_alive) {
        state->Complete(Failure(W32N_ERROR_DRIVER_GONE));
        return false;
    }
    const std::uint32_t id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    call.id = id;
    m_out.clear();
    const bool encoded = EncodeCall(call, m_out);
    Wipe(call.data);
    if (!encoded) {
        // A frame too large may have been written in part past what the buffer holds now.
        WipeSendBuffer(m_out.capacity());
        state->Complete(Failure(ERROR_INVALID_PARAMETER));
        return true;
    }
    const bool sent = SendAll(m_fd.Get(), m_out);
    WipeSendBuffer(m_out.size());
    if (!sent) {
        // No daemon acts on a frame it did not get whole: the call fails as not made, and what the daemon
        // said before it went is taken in.
        DrainLocked();
        Die();
        state->Complete(Failure(W32N_ERROR_DRIVER_GONE));
        return false;
    }
    m_outstanding[id] = state;
    // The first answer says "done" or "pending"; a daemon that gives neither in time is taken as hung.
    const auto deadline = Clock::now() + std::chrono::milliseconds(WaitBoundMs());
    for (;;) {
        Reply reply;
        const Read read = ReadOne(deadline, reply);
        if (read == Read::Gone)
            return true;
        if (read == Read::TimedOut) {
            m_outstanding.erase(id);
            state->Complete(Failure(ERROR_TIMEOUT));
            return true;
        }
        const bool mine = reply.id == id;
        Dispatch(std::move(reply));
        if (mine)
            return true;
    }
}

void SocketTransport::AwaitLocked(CallState& state, Clock::time_point deadline)
{
    while (!state.IsComplete()) {
        Reply reply;
        if (ReadOne(deadline, reply) != Read::Reply)
            return;
        Dispatch(std::move(reply));
    }
}

SocketTransport::Read SocketTransport::ReadOne(Clock::time_point deadline, Reply& reply)
{
    for (;;) {
        if (!m_alive)
            return Read::Gone;
        std::span<const std::uint8_t> body;
        const FrameReader::Status status = m_reader.Next(body);
        if (status == FrameReader::Status::Frame) {
            base::Result<Reply> decoded = DecodeReply(body);
            if (!decoded.ok()) {
                Die();
                return Read::Gone;
            }
            reply = std::move(decoded.value());
            return Read::Reply;
        }
        if (status == FrameReader::Status::Malformed) {
            Die();
            return Read::Gone;
        }
        const auto remaining = deadline - Clock::now();
        if (remaining <= Clock::duration::zero())
            return Read::TimedOut;
        SetReceiveTimeout(remaining);
        const std::span<std::uint8_t> space = m_reader.Space();
        const ssize_t got = ::recv(m_fd.Get(), space.data(), space.size(), 0);
        if (got > 0) {
            m_reader.Commit(static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        Die();
        return Read::Gone;
    }
}

void SocketTransport::Dispatch(Reply reply)
{
    if (reply.phase == Phase::DeviceChange) {
        m_notices.push_back(std::move(reply));
        return;
    }
    auto it = m_outstanding.find(reply.id);
    if (it == m_outstanding.end() || reply.phase == Phase::Pending)
        return; // a late answer to a call given up on, or the promise of one to come
    std::shared_ptr<CallState> state = std::move(it->second);
    m_outstanding.erase(it);
    state->Complete(std::move(reply));
}

void SocketTransport::Die()
{
    m_alive = false;
    m_fd.Reset();
    for (auto& [id, state] : m_outstanding)
        state->Complete(Failure(W32N_ERROR_DRIVER_GONE));
    m_outstanding.clear();
}

void SocketTransport::SetReceiveTimeout(Clock::duration remaining)
{
    // Whole milliseconds, rounded up: a zero time-out would mean "wait for ever".
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    const long wanted = std::max<long>(1, static_cast<long>(ms));
    if (wanted == m_receiveTimeoutMs)
        return;
    const timeval tv = ToTimeval(wanted);
    ::setsockopt(m_fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    m_receiveTimeoutMs = wanted;
}

} // namespace pcandis4
