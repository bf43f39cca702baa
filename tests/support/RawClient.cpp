/*
 * Holds one blocking conversation with the daemon over a connected socket. Open, Close and Request
 * build a call and hand it to Ask, which numbers, encodes and sends it, then pulls replies through
 * Next. Next assembles frames in m_reader, while the two hang-up checks go straight to the socket
 * and know nothing of bytes already buffered there.
 */
#include "tests/support/RawClient.h"

#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/UnixSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace testing_support {

RawClient::RawClient(const std::string& socketPath) : m_fd(pcandis4::ConnectUnix(socketPath))
{
    const timeval bound{10, 0};
    if (m_fd)
        ::setsockopt(m_fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
}

bool RawClient::SendBytes(std::span<const std::uint8_t> bytes)
{
    return pcandis4::SendAll(m_fd.Get(), bytes);
}

std::optional<pcandis4::Reply> RawClient::Next()
{
    for (;;) {
        std::span<const std::uint8_t> body;
        // Buffered bytes are tried before the socket: one recv can bring several frames, and
        // reading again with a whole one in hand could block until the timeout.
        if (m_reader.Next(body) == pcandis4::FrameReader::Status::Frame) {
            auto decoded = pcandis4::DecodeReply(body);
            if (!decoded.ok())
                return std::nullopt;
            return decoded.value();
        }
        const auto space = m_reader.Space();
        const ssize_t got = ::recv(m_fd.Get(), space.data(), space.size(), 0);
        if (got <= 0)
            return std::nullopt;
        m_reader.Commit(static_cast<std::size_t>(got));
    }
}

std::optional<pcandis4::Reply> RawClient::Ask(pcandis4::Call call)
{
    // Replaces any id the caller set.
    call.id = m_nextId++;
    std::vector<std::uint8_t> frame;
    if (!pcandis4::EncodeCall(call, frame) || !SendBytes(frame))
        return std::nullopt;
    for (;;) {
        auto reply = Next();
        // A device change met here is passed over, not stored. The first other reply is taken
        // without comparing ids, so calls go one at a time.
        if (!reply || reply->phase != pcandis4::Phase::DeviceChange)
            return reply;
    }
}

bool RawClient::ClosedByDaemon()
{
    std::uint8_t byte = 0;
    // Zero means end of stream. A reply still waiting gives 1, hence false, and loses its first
    // byte.
    return ::recv(m_fd.Get(), &byte, 1, 0) == 0;
}

bool RawClient::HungUpWithoutReading()
{
    pollfd waiting{m_fd.Get(), POLLRDHUP, 0};
    // POLLRDHUP shows even while unread replies are queued. SO_RCVTIMEO does not bound poll, so it
    // gets its own 10000 ms.
    return ::poll(&waiting, 1, 10000) == 1 && (waiting.revents & (POLLRDHUP | POLLHUP)) != 0;
}

pcandis4::Call OpenCall(const std::u16string& binding)
{
    pcandis4::Call call;
    call.op = pcandis4::Op::OpenAdapter;
    call.name = binding;
    return call;
}

std::optional<pcandis4::Reply> RawClient::Open(const std::u16string& binding)
{
    return Ask(OpenCall(binding));
}

std::optional<pcandis4::Reply> RawClient::Close(std::uint32_t adapter)
{
    pcandis4::Call call;
    call.op = pcandis4::Op::CloseAdapter;
    call.adapter = adapter;
    return Ask(call);
}

std::optional<pcandis4::Reply> RawClient::Request(std::uint32_t adapter, std::uint32_t type, std::uint32_t oid,
                                                  std::vector<std::uint8_t> data)
{
    return Ask(pcandis4::RequestCall(adapter, type, oid, std::move(data)));
}

pid_t RawClient::PeerPid() const
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(m_fd.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return -1;
    return peer.pid;
}

} // namespace testing_support
