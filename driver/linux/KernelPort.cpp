#include "driver/linux/KernelPort.h"

#include <linux/netlink.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <netlink/socket.h>

#include <cerrno>
#include <memory>

namespace driver::kernel {

namespace {

struct Gathering {
    NetlinkReply reply;
    bool done = false;
};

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
    nl_socket_free(generic_);
    nl_socket_free(route_);
}

nl_sock* KernelPort::Socket(int protocol)
{
    nl_sock*& socket = protocol == NETLINK_ROUTE ? route_ : generic_;
    if (socket != nullptr)
        return socket;
    nl_sock* fresh = nl_socket_alloc();
    if (fresh == nullptr)
        return nullptr;
    if (nl_connect(fresh, protocol) != 0) {
        nl_socket_free(fresh);
        return nullptr;
    }
    socket = fresh;
    return socket;
}

NetlinkReply KernelPort::Exchange(int protocol, const NetlinkMessage& request)
{
    std::lock_guard lock(mutex_);
    NetlinkReply failed;
    failed.error = -EIO;
    if (request.size() < NLMSG_HDRLEN || reinterpret_cast<const nlmsghdr*>(request.data())->nlmsg_len > request.size())
        return failed;
    nl_sock* socket = Socket(protocol);
    if (socket == nullptr)
        return failed;

    std::unique_ptr<nl_msg, void (*)(nl_msg*)> message(
        nlmsg_convert(const_cast<nlmsghdr*>(reinterpret_cast<const nlmsghdr*>(request.data()))), nlmsg_free);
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

} // namespace driver::kernel
