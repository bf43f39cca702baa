#include "platform/pcandis4/SocketTransport.h"

#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/pcandis4/W32N.h"
#include "platform/pcandis4/Wipe.h"

#include <sys/socket.h>
#include <sys/time.h>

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

SocketTransport::SocketTransport(UniqueFd fd) : fd_(std::move(fd))
{
    // Room for the largest frame from the start: a buffer that grew would leave a copy of what it held
    // (a key, perhaps) in memory it gave back.
    out_.reserve(kFrameHeader + kMaxFrameBody);
}

void SocketTransport::SetDevicesChanged(std::function<void()> changed)
{
    std::lock_guard lock(io_);
    devicesChanged_ = std::move(changed);
}

// Device changes that came with the replies, passed on outside the lock: whoever hears of them may call
// the driver again. Such a call may bring later changes; they wait their turn behind the one being told.
void SocketTransport::Announce(std::vector<Reply> notices)
{
    {
        std::lock_guard lock(announce_);
        for (Reply& notice : notices)
            toAnnounce_.push_back(std::move(notice));
        if (announcing_ || toAnnounce_.empty())
            return;
        announcing_ = true;
    }
    for (;;) {
        Reply notice;
        {
            std::lock_guard lock(announce_);
            if (toAnnounce_.empty()) {
                announcing_ = false;
                return;
            }
            notice = std::move(toAnnounce_.front());
            toAnnounce_.pop_front();
        }
        std::function<void()> changed;
        {
            std::lock_guard lock(io_);
            changed = devicesChanged_;
        }
        if (changed)
            changed();
        NotifyDeviceChange(notice.value, DeviceChangeName(notice));
    }
}

void SocketTransport::Start(Call& call, const std::shared_ptr<CallState>& state)
{
    std::vector<Reply> notices;
    {
        std::lock_guard lock(io_);
        StartLocked(call, state);
        notices.swap(notices_);
    }
    Wipe(call.data);
    Announce(std::move(notices));
}

void SocketTransport::Await(CallState& state, Clock::time_point deadline)
{
    std::vector<Reply> notices;
    {
        std::lock_guard lock(io_);
        AwaitLocked(state, deadline);
        notices.swap(notices_);
    }
    Announce(std::move(notices));
}

bool SocketTransport::Alive()
{
    std::vector<Reply> notices;
    {
        std::lock_guard lock(io_);
        if (alive_)
            DrainLocked();
        notices.swap(notices_);
    }
    Announce(std::move(notices));
    return alive_.load();
}

std::size_t SocketTransport::Outstanding() const
{
    std::lock_guard lock(io_);
    return outstanding_.size();
}

std::span<const std::uint8_t> SocketTransport::SendBuffer() const
{
    return {out_.data(), out_.capacity()};
}

// Takes in whatever has arrived without waiting: replies, notices, or the end of the connection.
void SocketTransport::DrainLocked()
{
    const auto now = Clock::now();
    while (alive_) {
        Reply reply;
        if (ReadOne(now, reply) == Read::Reply) {
            Dispatch(std::move(reply));
            continue;
        }
        if (!alive_)
            return;
        const std::span<std::uint8_t> space = reader_.Space();
        const ssize_t got = ::recv(fd_.Get(), space.data(), space.size(), MSG_DONTWAIT);
        if (got > 0) {
            reader_.Commit(static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        Die();
    }
}

void SocketTransport::WipeSendBuffer()
{
    Wipe(std::span<std::uint8_t>(out_.data(), out_.capacity()));
    out_.clear();
}

void SocketTransport::StartLocked(Call& call, const std::shared_ptr<CallState>& state)
{
    if (!alive_) {
        state->Complete(Failure(W32N_ERROR_DRIVER_GONE));
        return;
    }
    const std::uint32_t id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    call.id = id;
    out_.clear();
    const bool encoded = EncodeCall(call, out_);
    Wipe(call.data);
    if (!encoded) {
        WipeSendBuffer();
        state->Complete(Failure(ERROR_INVALID_PARAMETER));
        return;
    }
    outstanding_[id] = state;
    const bool sent = SendAll(fd_.Get(), out_);
    WipeSendBuffer();
    if (!sent) {
        Die();
        return;
    }
    // The first answer says "done" or "pending"; a daemon that gives neither in time is taken as hung.
    const auto deadline = Clock::now() + std::chrono::milliseconds(WaitBoundMs());
    for (;;) {
        Reply reply;
        const Read read = ReadOne(deadline, reply);
        if (read == Read::Gone)
            return;
        if (read == Read::TimedOut) {
            outstanding_.erase(id);
            state->Complete(Failure(ERROR_TIMEOUT));
            return;
        }
        const bool mine = reply.id == id;
        Dispatch(std::move(reply));
        if (mine)
            return;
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
        if (!alive_)
            return Read::Gone;
        std::span<const std::uint8_t> body;
        const FrameReader::Status status = reader_.Next(body);
        if (status == FrameReader::Status::Frame) {
            win::Result<Reply> decoded = DecodeReply(body);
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
        const std::span<std::uint8_t> space = reader_.Space();
        const ssize_t got = ::recv(fd_.Get(), space.data(), space.size(), 0);
        if (got > 0) {
            reader_.Commit(static_cast<std::size_t>(got));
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
        notices_.push_back(std::move(reply));
        return;
    }
    auto it = outstanding_.find(reply.id);
    if (it == outstanding_.end() || reply.phase == Phase::Pending)
        return;   // a late answer to a call given up on, or the promise of one to come
    std::shared_ptr<CallState> state = std::move(it->second);
    outstanding_.erase(it);
    state->Complete(std::move(reply));
}

void SocketTransport::Die()
{
    alive_ = false;
    fd_.Reset();
    for (auto& [id, state] : outstanding_)
        state->Complete(Failure(W32N_ERROR_DRIVER_GONE));
    outstanding_.clear();
}

void SocketTransport::SetReceiveTimeout(Clock::duration remaining)
{
    // Whole milliseconds, rounded up: a zero time-out would mean "wait for ever".
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    const long wanted = std::max<long>(1, static_cast<long>(ms));
    if (wanted == receiveTimeoutMs_)
        return;
    const timeval tv = ToTimeval(wanted);
    ::setsockopt(fd_.Get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    receiveTimeoutMs_ = wanted;
}

} // namespace pcandis4
