#include "driver/daemon/PeerAccess.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace driver {

namespace {

// The kernel bounds a process's supplementary groups (NGROUPS_MAX); a larger answer is not believed.
constexpr std::size_t kMaxGroups = 65536;

bool ReadGroups(int fd, std::vector<gid_t>& groups)
{
    groups.resize(16);
    for (;;) {
        socklen_t size = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &size) == 0) {
            groups.resize(size / sizeof(gid_t));
            return true;
        }
        const std::size_t needed = size / sizeof(gid_t);
        if (errno != ERANGE || needed <= groups.size() || needed > kMaxGroups)
            return false;
        groups.resize(needed);
    }
}

} // namespace

bool PeerAllowed(const PeerCredentials& peer, uid_t self, const SocketAccess& access)
{
    if (peer.uid == self)
        return true;
    if (!access.group)
        return false;
    const gid_t group = *access.group;
    return peer.gid == group || std::find(peer.groups.begin(), peer.groups.end(), group) != peer.groups.end();
}

std::optional<PeerCredentials> ReadPeerCredentials(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    PeerCredentials peer;
    peer.uid = credentials.uid;
    peer.gid = credentials.gid;
    // Without them (a kernel before SO_PEERGROUPS) a member by supplementary group only is refused.
    if (!ReadGroups(fd, peer.groups))
        peer.groups.clear();
    return peer;
}

} // namespace driver
