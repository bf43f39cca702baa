#include "platform/win/IpHelperNetlink.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace win::route {

namespace {

// A name attribute carries its terminating null; an interface name has at most 15 letters.
constexpr std::size_t kMaxNameBytes = 16;
// Room for any one datagram: the kernel never builds a dump's datagram larger than 32 KiB.
constexpr std::size_t kDatagramRoom = 32768;
// Link requests sent in one datagram, so that their answers always fit the socket's queue.
constexpr std::size_t kLinkBatch = 32;
// The loopback interface is interface 1 in every network namespace; the listing never shows it.
constexpr std::uint32_t kLoopbackIndex = 1;
// A dump that the kernel marks as changed while it ran is asked again, this many times in all.
constexpr int kDumpAttempts = 3;

template <typename T>
std::optional<T> ReadStruct(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < sizeof(T))
        return std::nullopt;
    T value{};
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

template <typename T>
void Append(std::vector<std::uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Calls visit(type, payload) for each attribute; one whose length runs past the bytes ends the walk.
template <typename Visit>
void ForEachAttribute(std::span<const std::uint8_t> bytes, Visit visit)
{
    while (auto header = ReadStruct<rtattr>(bytes)) {
        if (header->rta_len < sizeof(rtattr) || header->rta_len > bytes.size())
            return;
        visit(header->rta_type, bytes.subspan(sizeof(rtattr), header->rta_len - sizeof(rtattr)));
        bytes = bytes.subspan(std::min<std::size_t>(RTA_ALIGN(header->rta_len), bytes.size()));
    }
}

std::optional<std::string> Name(std::span<const std::uint8_t> payload)
{
    if (payload.size() > kMaxNameBytes)
        return std::nullopt;
    const auto end = std::find(payload.begin(), payload.end(), std::uint8_t{0});
    return std::string(payload.begin(), end);
}

std::array<std::uint8_t, 4> Ipv4(std::span<const std::uint8_t> payload)
{
    std::array<std::uint8_t, 4> address{};
    if (payload.size() == address.size())
        std::copy(payload.begin(), payload.end(), address.begin());
    return address;
}

// The local address is IFA_LOCAL where there is one (on a point-to-point link IFA_ADDRESS is the peer).
void ReadAddress(std::span<const std::uint8_t> body, Reply& reply)
{
    const auto header = ReadStruct<ifaddrmsg>(body);
    if (!header) {
        reply.failed = true;
        return;
    }
    if (header->ifa_family != AF_INET)
        return;
    Address address{header->ifa_index, std::nullopt, {}, std::min<std::uint8_t>(header->ifa_prefixlen, 32)};
    std::optional<std::array<std::uint8_t, 4>> local;
    std::optional<std::array<std::uint8_t, 4>> prefix;
    ForEachAttribute(body.subspan(NLMSG_ALIGN(sizeof(ifaddrmsg))), [&](unsigned type, auto payload) {
        if (type == IFA_LOCAL)
            local = Ipv4(payload);
        else if (type == IFA_ADDRESS && !prefix)
            prefix = Ipv4(payload);
        else if (type == IFA_LABEL)
            address.label = Name(payload);
    });
    if (!local && !prefix)
        return;
    address.local = local ? *local : *prefix;
    reply.addresses.push_back(std::move(address));
}

void ReadLink(std::span<const std::uint8_t> body, Reply& reply)
{
    const auto header = ReadStruct<ifinfomsg>(body);
    if (!header || header->ifi_index <= 0) {
        reply.failed = true;
        return;
    }
    Link link{static_cast<std::uint32_t>(header->ifi_index), header->ifi_flags, {}, std::nullopt};
    ForEachAttribute(body.subspan(NLMSG_ALIGN(sizeof(ifinfomsg))), [&](unsigned type, auto payload) {
        if (type == IFLA_IFNAME)
            link.name = Name(payload).value_or(std::string());
        else if (type == IFLA_ADDRESS)
            link.hardwareAddress.emplace(payload.begin(), payload.end());
    });
    reply.links.push_back(std::move(link));
}

// An error answers a request: a dump refused, or a link whose interface has gone. A dump's end carries
// the dump's own result.
void ReadMessage(const nlmsghdr& header, std::span<const std::uint8_t> body, Reply& reply)
{
    if (header.nlmsg_flags & NLM_F_DUMP_INTR)
        reply.interrupted = true;
    switch (header.nlmsg_type) {
    case NLMSG_DONE:
        reply.done = true;
        reply.failed = reply.failed || ReadStruct<int>(body).value_or(0) < 0;
        break;
    case NLMSG_ERROR:
        if (const auto error = ReadStruct<nlmsgerr>(body)) {
            reply.refused = reply.refused || error->error != 0;
            reply.answered.push_back(header.nlmsg_seq);
        } else {
            reply.failed = true;
        }
        break;
    case RTM_NEWADDR:
        ReadAddress(body, reply);
        break;
    case RTM_NEWLINK:
        ReadLink(body, reply);
        reply.answered.push_back(header.nlmsg_seq);
        break;
    default:
        break;
    }
}

} // namespace

void ReadReply(std::span<const std::uint8_t> datagram, std::uint32_t firstSequence, std::uint32_t count, Reply& reply)
{
    while (!datagram.empty()) {
        const auto header = ReadStruct<nlmsghdr>(datagram);
        if (!header || header->nlmsg_len < sizeof(nlmsghdr) || header->nlmsg_len > datagram.size()) {
            reply.failed = true;
            return;
        }
        if (header->nlmsg_seq - firstSequence < count)
            ReadMessage(*header, datagram.subspan(NLMSG_HDRLEN, header->nlmsg_len - NLMSG_HDRLEN), reply);
        datagram = datagram.subspan(std::min<std::size_t>(NLMSG_ALIGN(header->nlmsg_len), datagram.size()));
    }
}

std::vector<std::uint8_t> AddressDumpRequest(std::uint32_t sequence)
{
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_LENGTH(sizeof(ifaddrmsg));
    header.nlmsg_type = RTM_GETADDR;
    header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    header.nlmsg_seq = sequence;
    ifaddrmsg body{};
    body.ifa_family = AF_INET;
    std::vector<std::uint8_t> request;
    Append(request, header);
    Append(request, body);
    request.resize(header.nlmsg_len);
    return request;
}

void AppendLinkRequest(std::vector<std::uint8_t>& batch, std::uint32_t sequence, std::uint32_t index)
{
    const std::uint32_t mask = RTEXT_FILTER_SKIP_STATS;
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_ALIGN(NLMSG_LENGTH(sizeof(ifinfomsg))) + RTA_LENGTH(sizeof mask);
    header.nlmsg_type = RTM_GETLINK;
    header.nlmsg_flags = NLM_F_REQUEST;
    header.nlmsg_seq = sequence;
    ifinfomsg body{};
    body.ifi_family = AF_UNSPEC;
    body.ifi_index = static_cast<int>(index);
    rtattr attribute{};
    attribute.rta_len = RTA_LENGTH(sizeof mask);
    attribute.rta_type = IFLA_EXT_MASK;
    const std::size_t start = batch.size();
    Append(batch, header);
    Append(batch, body);
    batch.resize(start + NLMSG_ALIGN(NLMSG_LENGTH(sizeof(ifinfomsg))));
    Append(batch, attribute);
    Append(batch, mask);
}

namespace {

std::uint32_t NextSequence(std::uint32_t count)
{
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(count, std::memory_order_relaxed);
}

// A routing socket; it only moves bytes, and takes datagrams from the kernel alone.
class RouteSocket {
public:
    RouteSocket() : m_fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~RouteSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    RouteSocket(const RouteSocket&) = delete;
    RouteSocket& operator=(const RouteSocket&) = delete;

    bool Send(std::span<const std::uint8_t> bytes) const
    {
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        ssize_t sent = -1;
        do {
            sent = sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&kernel),
                          sizeof kernel);
        } while (sent < 0 && errno == EINTR);
        return sent == static_cast<ssize_t>(bytes.size());
    }

    // The next datagram from the kernel; nullopt on a failure or one too large for the room.
    std::optional<std::span<const std::uint8_t>> Receive()
    {
        for (;;) {
            sockaddr_nl from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got = recvfrom(m_fd, m_room.get(), kDatagramRoom, MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || static_cast<std::size_t>(got) > kDatagramRoom)
                return std::nullopt;
            if (fromLength == sizeof from && from.nl_pid == 0)
                return std::span<const std::uint8_t>(m_room.get(), static_cast<std::size_t>(got));
        }
    }

    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
    std::unique_ptr<std::uint8_t[]> m_room = std::make_unique_for_overwrite<std::uint8_t[]>(kDatagramRoom);
};

std::optional<std::vector<Address>> DumpAddresses(RouteSocket& socket)
{
    for (int attempt = 0; attempt < kDumpAttempts; ++attempt) {
        const std::uint32_t sequence = NextSequence(1);
        if (!socket.Send(AddressDumpRequest(sequence)))
            return std::nullopt;
        Reply reply;
        while (!reply.done && !reply.failed && !reply.refused) {
            const auto datagram = socket.Receive();
            if (!datagram)
                return std::nullopt;
            ReadReply(*datagram, sequence, 1, reply);
        }
        if (reply.failed || reply.refused)
            return std::nullopt;
        if (!reply.interrupted) {
            std::erase_if(reply.addresses, [](const Address& a) { return a.index == kLoopbackIndex; });
            return std::move(reply.addresses);
        }
    }
    return std::nullopt;
}

// Asks for each link in turn, a batch in one datagram, and waits for every answer of the batch.
std::optional<std::vector<Link>> RequestLinks(RouteSocket& socket, std::span<const std::uint32_t> indices)
{
    std::vector<Link> links;
    for (std::size_t at = 0; at < indices.size(); at += kLinkBatch) {
        const auto batch = indices.subspan(at, std::min(kLinkBatch, indices.size() - at));
        const auto count = static_cast<std::uint32_t>(batch.size());
        const std::uint32_t first = NextSequence(count);
        std::vector<std::uint8_t> requests;
        for (std::uint32_t i = 0; i < count; ++i)
            AppendLinkRequest(requests, first + i, batch[i]);
        if (!socket.Send(requests))
            return std::nullopt;
        Reply reply;
        std::vector<bool> answered(count);
        std::uint32_t pending = count;
        while (pending > 0) {
            const auto datagram = socket.Receive();
            if (!datagram)
                return std::nullopt;
            ReadReply(*datagram, first, count, reply);
            if (reply.failed)
                return std::nullopt;
            for (std::uint32_t sequence : reply.answered)
                if (!answered[sequence - first]) {
                    answered[sequence - first] = true;
                    --pending;
                }
            reply.answered.clear();
        }
        std::move(reply.links.begin(), reply.links.end(), std::back_inserter(links));
    }
    return links;
}

// The routing socket is kept from one listing to the next, as opening and closing one costs as much as the
// dump: only the socket is kept, and every listing asks the kernel afresh. A child process opens its own,
// since one socket in two processes would give one the other's answers; an exchange that fails drops its
// socket, whose queue may still hold the rest of an answer.
class KeptRouteSocket {
public:
    template <typename Body>
    auto Exchange(Body body) -> decltype(body(std::declval<RouteSocket&>()))
    {
        std::lock_guard lock(m_mutex);
        if (!m_socket || m_owner != getpid()) {
            m_socket = std::make_unique<RouteSocket>();
            m_owner = getpid();
        }
        if (!m_socket->IsOpen()) {
            m_socket.reset();
            return std::nullopt;
        }
        auto result = body(*m_socket);
        if (!result)
            m_socket.reset();
        return result;
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<RouteSocket> m_socket;
    pid_t m_owner = 0;
};

// Never destroyed, so that a listing asked for while the program's statics are torn down still finds it;
// the kernel closes the socket with the process.
KeptRouteSocket& KeptSocket()
{
    static auto* kept = new KeptRouteSocket;
    return *kept;
}

std::vector<std::uint32_t> DistinctIndices(const std::vector<Address>& addresses)
{
    std::vector<std::uint32_t> indices;
    for (const Address& address : addresses)
        if (std::find(indices.begin(), indices.end(), address.index) == indices.end())
            indices.push_back(address.index);
    return indices;
}

} // namespace

std::optional<Listing> ListAddresses()
{
    return KeptSocket().Exchange([](RouteSocket& socket) -> std::optional<Listing> {
        auto addresses = DumpAddresses(socket);
        if (!addresses)
            return std::nullopt;
        auto links = RequestLinks(socket, DistinctIndices(*addresses));
        if (!links)
            return std::nullopt;
        return Listing{std::move(*addresses), std::move(*links)};
    });
}

std::optional<std::vector<Link>> ListLinks(const std::vector<std::uint32_t>& indices)
{
    return KeptSocket().Exchange([&indices](RouteSocket& socket) { return RequestLinks(socket, indices); });
}

} // namespace win::route
