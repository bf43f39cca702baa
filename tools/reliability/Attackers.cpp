#include "tools/reliability/Attackers.h"

#include "platform/ndis/Oids.h"
#include "platform/pcandis4/FrameReader.h"
#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/win/WinTypes.h"

#include <poll.h>
#include <sys/socket.h>

#include <vector>

namespace reliability {

namespace {

using pcandis4::UniqueFd;
using Clock = std::chrono::steady_clock;

void PutLength(std::vector<std::uint8_t>& frame, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
}

std::vector<std::uint8_t> Encoded(const pcandis4::Call& call)
{
    std::vector<std::uint8_t> frame;
    pcandis4::EncodeCall(call, frame);
    return frame;
}

// Waits until the daemon hung up on every one of `fds`; the number it hung up on before the bound passed.
// What it sends first is read and dropped, unless `reading` is false: a client that never reads.
std::size_t WaitForHangUps(std::vector<UniqueFd>& fds, std::chrono::milliseconds bound, bool reading = true)
{
    const auto giveUp = Clock::now() + bound;
    std::vector<pollfd> watched;
    for (const UniqueFd& fd : fds)
        watched.push_back({fd.Get(), static_cast<short>(reading ? POLLIN : POLLRDHUP), 0});
    std::size_t closed = 0;
    while (closed < fds.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        if (left <= 0 || ::poll(watched.data(), watched.size(), static_cast<int>(left)) <= 0)
            break;
        for (pollfd& one : watched) {
            if (one.fd < 0 || !one.revents)
                continue;
            std::uint8_t sink[4096];
            if (!reading || ::recv(one.fd, sink, sizeof sink, MSG_DONTWAIT) <= 0) {
                one.fd = -1;
                ++closed;
            }
        }
    }
    return closed;
}

std::size_t SendAndWaitForHangUp(const AttackSetting& setting, const std::vector<std::uint8_t>& frame)
{
    std::vector<UniqueFd> one;
    one.push_back(pcandis4::ConnectUnix(setting.socket));
    if (!one.back())
        return 0;
    pcandis4::SendAll(one.back().Get(), frame);
    return WaitForHangUps(one, setting.hangUpBound);
}

} // namespace

AttackCount SendRandomFrames(const AttackSetting& setting, std::size_t frames)
{
    AttackCount count;
    for (; count.frames < frames; ++count.frames) {
        const auto length = static_cast<std::uint32_t>(1 + (*setting.random)() % 256);
        std::vector<std::uint8_t> frame;
        PutLength(frame, length);
        for (std::uint32_t i = 0; i < length; ++i)
            frame.push_back(static_cast<std::uint8_t>((*setting.random)()));
        count.rejected += SendAndWaitForHangUp(setting, frame);
    }
    return count;
}

AttackCount SendFramesAtTheLimit(const AttackSetting& setting, std::size_t frames)
{
    const std::uint32_t lengths[] = {static_cast<std::uint32_t>(pcandis4::kMaxFrameBody),
                                     static_cast<std::uint32_t>(pcandis4::kMaxFrameBody + 1), 0xFFFFFFFFu, 0u};
    AttackCount count;
    for (; count.frames < frames; ++count.frames) {
        const std::uint32_t length = lengths[count.frames % std::size(lengths)];
        std::vector<std::uint8_t> frame;
        PutLength(frame, length);
        // Only a frame the daemon may take gets its body: a body of 0xFF is no call.
        if (length <= pcandis4::kMaxFrameBody)
            frame.resize(frame.size() + length, 0xFF);
        count.rejected += SendAndWaitForHangUp(setting, frame);
    }
    return count;
}

AttackCount LeaveFramesHanging(const AttackSetting& setting, std::size_t frames, std::size_t batch)
{
    pcandis4::Call call;
    call.op = pcandis4::Op::OpenAdapter;
    call.id = 1;
    call.name = u"WRX50401";
    std::vector<std::uint8_t> half = Encoded(call);
    half.resize(half.size() / 2);
    AttackCount count;
    while (count.frames < frames) {
        std::vector<UniqueFd> hanging;
        for (std::size_t i = 0; i < batch && count.frames < frames; ++i, ++count.frames) {
            hanging.push_back(pcandis4::ConnectUnix(setting.socket));
            if (hanging.back())
                pcandis4::SendAll(hanging.back().Get(), half);
        }
        count.held += hanging.size();
        const std::size_t closed = WaitForHangUps(hanging, setting.hangUpBound);
        count.closed += closed;
        count.rejected += closed;
    }
    return count;
}

AttackCount CallUnopenedHandles(const AttackSetting& setting, std::size_t frames)
{
    AttackCount count;
    UniqueFd fd = pcandis4::ConnectUnix(setting.socket);
    if (!fd)
        return count;
    pcandis4::FrameReader reader;
    constexpr std::size_t kInFlight = 64;
    while (count.frames < frames) {
        std::size_t sent = 0;
        for (; sent < kInFlight && count.frames < frames; ++sent, ++count.frames) {
            pcandis4::Call call;
            call.op = (*setting.random)() % 2 ? pcandis4::Op::Request : pcandis4::Op::CloseAdapter;
            call.id = static_cast<std::uint32_t>(count.frames + 1);
            call.adapter = static_cast<std::uint32_t>((*setting.random)());
            if (call.op == pcandis4::Op::Request) {
                call.oid = ndis::OID_GEN_MEDIA_CONNECT_STATUS;
                call.bufferLength = 4;
                call.data.assign(4, 0);
            }
            if (!pcandis4::SendAll(fd.Get(), Encoded(call)))
                return count;
        }
        for (std::size_t answered = 0; answered < sent;) {
            std::span<const std::uint8_t> body;
            const auto status = reader.Next(body);
            if (status == pcandis4::FrameReader::Status::Frame) {
                const auto reply = pcandis4::DecodeReply(body);
                if (reply.ok() && reply.value().phase == pcandis4::Phase::DeviceChange)
                    continue;
                ++answered;
                count.rejected += reply.ok() &&
                    reply.value().result == static_cast<std::uint32_t>(ERROR_INVALID_HANDLE);
                continue;
            }
            if (status == pcandis4::FrameReader::Status::Malformed)
                return count;
            pollfd waiting{fd.Get(), POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(setting.hangUpBound.count())) != 1)
                return count;
            const auto space = reader.Space();
            const ssize_t got = ::recv(fd.Get(), space.data(), space.size(), 0);
            if (got <= 0)
                return count;
            reader.Commit(static_cast<std::size_t>(got));
        }
    }
    return count;
}

namespace {

// Opens the card, takes that one reply, then asks for the scan list `queries` times and reads nothing more.
UniqueFd AskAndStopReading(const AttackSetting& setting, std::size_t queries, std::size_t& sent)
{
    UniqueFd fd = pcandis4::ConnectUnix(setting.socket);
    pcandis4::Call open;
    open.op = pcandis4::Op::OpenAdapter;
    open.id = 1;
    open.name = u"WRX50401";
    if (!fd || !pcandis4::SendAll(fd.Get(), Encoded(open)))
        return fd;
    ++sent;
    pcandis4::FrameReader reader;
    std::span<const std::uint8_t> body;
    while (reader.Next(body) != pcandis4::FrameReader::Status::Frame) {
        pollfd waiting{fd.Get(), POLLIN, 0};
        const auto space = reader.Space();
        if (::poll(&waiting, 1, static_cast<int>(setting.hangUpBound.count())) != 1)
            return fd;
        const ssize_t got = ::recv(fd.Get(), space.data(), space.size(), 0);
        if (got <= 0)
            return fd;
        reader.Commit(static_cast<std::size_t>(got));
    }
    const auto opened = pcandis4::DecodeReply(body);
    if (!opened.ok() || opened.value().result != 0)
        return fd;
    for (std::size_t i = 0; i < queries; ++i, ++sent) {
        pcandis4::Call ask = pcandis4::QueryCall(opened.value().value, ndis::OID_PRIV_BSSID_LIST,
                                                 ndis::BSSID_LIST_LENGTH);
        ask.id = static_cast<std::uint32_t>(i + 2);
        if (!pcandis4::SendAll(fd.Get(), Encoded(ask)))
            break;
    }
    return fd;
}

// Enough scan lists to fill the socket's buffers, far short of what the daemon keeps for a client.
constexpr std::size_t kStallQueries = 100;

} // namespace

AttackCount NeverReadReplies(const AttackSetting& setting, std::size_t frames)
{
    AttackCount count;
    std::vector<UniqueFd> held;
    // One stops reading with a few replies kept by the daemon, one keeps asking without end.
    const std::size_t stall = std::min(frames, kStallQueries + 1);
    held.push_back(AskAndStopReading(setting, stall - 1, count.frames));
    if (frames > stall)
        held.push_back(AskAndStopReading(setting, frames - stall - 1, count.frames));
    count.held = held.size();
    count.closed = WaitForHangUps(held, setting.hangUpBound, false);
    return count;
}

AttackCount HoldIdleConnections(const AttackSetting& setting, std::size_t connections)
{
    AttackCount count;
    std::vector<UniqueFd> idle;
    for (std::size_t i = 0; i < connections; ++i)
        idle.push_back(pcandis4::ConnectUnix(setting.socket));
    count.held = idle.size();
    count.closed = WaitForHangUps(idle, setting.hangUpBound);
    return count;
}

} // namespace reliability
