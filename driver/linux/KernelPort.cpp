#include "driver/linux/KernelPort.h"

#include "driver/linux/Attributes.h"
#include "driver/linux/Messages.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netlink/genl/ctrl.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <netlink/socket.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

namespace driver::kernel {

namespace {

struct Gathering {
    NetlinkReply reply;
    bool done = false;
};

constexpr char kFamilyName[] = "nl80211";
constexpr char kConfigGroup[] = "config";
constexpr char kScanGroup[] = "scan";
// Room for a burst of notifications; a message that does not fit is cut by the kernel and then skipped.
constexpr std::size_t kNotificationRoom = 32 * 1024;
// Room for one read of an answer. The kernel fills a dump's reads up to 32 KiB and answers a single
// question in far less, so every read fits without libnl peeking at its size first, which would be a
// second read of each message.
constexpr std::size_t kAnswerRoom = 64 * 1024;

// nl80211 has a handful of multicast groups; the list's entries are numbered from 1.
constexpr int kMostGroups = 32;

// A socket that hears multicast groups and never blocks; null when it cannot be had or a group is
// unknown (negative).
nl_sock* Listener(int protocol, const std::vector<int>& groups)
{
    nl_sock* socket = nl_socket_alloc();
    if (socket == nullptr)
        return nullptr;
    nl_socket_disable_seq_check(socket);
    bool joined = nl_connect(socket, protocol) == 0;
    for (const int group : groups)
        joined = joined && group >= 0 && nl_socket_add_membership(socket, group) == 0;
    if (!joined || nl_socket_set_nonblocking(socket) != 0) {
        nl_socket_free(socket);
        return nullptr;
    }
    return socket;
}

// The whole messages waiting on a listener.
void Drain(nl_sock* socket, int protocol, std::vector<std::pair<int, NetlinkMessage>>& into)
{
    if (socket == nullptr)
        return;
    std::vector<std::uint8_t> buffer(kNotificationRoom);
    for (;;) {
        const ssize_t length = ::recv(nl_socket_get_fd(socket), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (length <= 0)
            return;
        int left = static_cast<int>(length);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); nlmsg_ok(header, left) != 0;
             header = nlmsg_next(header, &left)) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
            into.emplace_back(protocol, NetlinkMessage(bytes, bytes + header->nlmsg_len));
        }
    }
}

int OnValid(nl_msg* message, void* arg)
{
    auto* gathering = static_cast<Gathering*>(arg);
    const nlmsghdr* header = nlmsg_hdr(message);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
    gathering->reply.messages.emplace_back(bytes, bytes + header->nlmsg_len);
    return NL_OK;
}

int OnFinish(nl_msg*, void* arg)
{
    static_cast<Gathering*>(arg)->done = true;
    return NL_STOP;
}

int OnError(sockaddr_nl*, nlmsgerr* error, void* arg)
{
    auto* gathering = static_cast<Gathering*>(arg);
    gathering->reply.error = error->error;
    gathering->done = true;
    return NL_STOP;
}

} // namespace

KernelPort::~KernelPort()
{
    nl_socket_free(m_generic);
    nl_socket_free(m_route);
    nl_socket_free(m_genericEvents);
    nl_socket_free(m_routeEvents);
}

nl_sock* KernelPort::Socket(int protocol)
{
    nl_sock*& socket = protocol == NETLINK_ROUTE ? m_route : m_generic;
    if (socket != nullptr)
        return socket;
    nl_sock* fresh = nl_socket_alloc();
    if (fresh == nullptr)
        return nullptr;
    if (nl_connect(fresh, protocol) != 0 || nl_socket_set_msg_buf_size(fresh, kAnswerRoom) != 0) {
        nl_socket_free(fresh);
        return nullptr;
    }
    nl_socket_disable_msg_peek(fresh);
    socket = fresh;
    return socket;
}

NetlinkReply KernelPort::Exchange(int protocol, const NetlinkMessage& request)
{
    std::lock_guard lock(m_mutex);
    NetlinkReply failed;
    failed.error = -EIO;
    if (request.size() < NLMSG_HDRLEN || reinterpret_cast<const nlmsghdr*>(request.data())->nlmsg_len > request.size())
        return failed;
    nl_sock* socket = Socket(protocol);
    if (socket == nullptr)
        return failed;

    std::unique_ptr<nl_msg, void (*)(nl_msg*)> message(nlmsg_convert(const_cast<nlmsghdr*>(
                                                           reinterpret_cast<const nlmsghdr*>(request.data()))),
                                                       nlmsg_free);
    std::unique_ptr<nl_cb, void (*)(nl_cb*)> callbacks(nl_cb_alloc(NL_CB_DEFAULT), nl_cb_put);
    if (!message || !callbacks)
        return failed;
    Gathering gathering;
    nl_cb_set(callbacks.get(), NL_CB_VALID, NL_CB_CUSTOM, OnValid, &gathering);
    nl_cb_set(callbacks.get(), NL_CB_FINISH, NL_CB_CUSTOM, OnFinish, &gathering);
    nl_cb_set(callbacks.get(), NL_CB_ACK, NL_CB_CUSTOM, OnFinish, &gathering);
    nl_cb_err(callbacks.get(), NL_CB_CUSTOM, OnError, &gathering);

    if (nl_send_auto(socket, message.get()) < 0)
        return failed;
    while (!gathering.done) {
        if (nl_recvmsgs(socket, callbacks.get()) < 0 && !gathering.done) {
            gathering.reply.error = -EIO;
            break;
        }
    }
    return std::move(gathering.reply);
}

// One look-up of the family answers for all its groups (libnl's resolver asks the kernel once a group).
std::vector<int> KernelPort::GroupIds(std::initializer_list<const char*> names)
{
    std::vector<int> ids(names.size(), -1);
    const RequestAttribute family[] = {TextAttribute(CTRL_ATTR_FAMILY_NAME, kFamilyName)};
    const NetlinkReply reply = Exchange(NETLINK_GENERIC, GenericRequest(GENL_ID_CTRL, CTRL_CMD_GETFAMILY, 0, family));
    for (const NetlinkMessage& message : reply.messages) {
        const AttributeTable groups(GenericAttributes(message), CTRL_ATTR_MCAST_GROUPS, kMostGroups);
        for (int entry = 1; entry <= kMostGroups; ++entry) {
            const AttributeTable group(groups[entry], CTRL_ATTR_MCAST_GRP_MAX);
            const std::span<const std::uint8_t> name = Bytes(group[CTRL_ATTR_MCAST_GRP_NAME]);
            const std::optional<std::uint32_t> id = Value<std::uint32_t>(group[CTRL_ATTR_MCAST_GRP_ID]);
            if (name.empty() || !id)
                continue;
            // The name comes with its terminating null.
            const std::string_view text(reinterpret_cast<const char*>(name.data()),
                                        std::find(name.begin(), name.end(), 0) - name.begin());
            std::size_t index = 0;
            for (const char* wanted : names) {
                if (text == wanted)
                    ids[index] = static_cast<int>(*id);
                ++index;
            }
        }
    }
    return ids;
}

// What happened before is not a notification of ours.
void KernelPort::Subscribe()
{
    if (m_listening)
        return;
    m_listening = true;
    m_genericEvents = Listener(NETLINK_GENERIC, GroupIds({kConfigGroup, kScanGroup}));
    m_routeEvents = Listener(NETLINK_ROUTE, {RTNLGRP_LINK});
}

void KernelPort::Listen()
{
    std::lock_guard lock(m_listenMutex);
    Subscribe();
}

std::vector<std::pair<int, NetlinkMessage>> KernelPort::Notifications()
{
    std::lock_guard lock(m_listenMutex);
    if (!m_listening) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_firstAsked)
            m_firstAsked = now;
        if (now - *m_firstAsked < kListenAfter)
            return {};
        Subscribe();
    }
    std::vector<std::pair<int, NetlinkMessage>> notifications;
    // Asked before every request: one look at both listeners, and a read only of one that has something.
    const std::pair<nl_sock*, int> listeners[] = {{m_genericEvents, NETLINK_GENERIC}, {m_routeEvents, NETLINK_ROUTE}};
    pollfd looks[2] = {};
    for (std::size_t i = 0; i < 2; ++i)
        looks[i] = {listeners[i].first ? nl_socket_get_fd(listeners[i].first) : -1, POLLIN, 0};
    if (::poll(looks, 2, 0) <= 0)
        return notifications;
    for (std::size_t i = 0; i < 2; ++i)
        if (looks[i].revents != 0)
            Drain(listeners[i].first, listeners[i].second, notifications);
    return notifications;
}

} // namespace driver::kernel
