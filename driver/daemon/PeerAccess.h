// Who may use the daemon: processes of its own user and, when the daemon is given a group, every process
// whose group or supplementary groups include it. The socket's modes make the same choice on the file
// system; the check on each connection holds also for a socket handed over by the service manager.
#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

namespace driver {

struct SocketAccess {
    std::optional<gid_t> group; // none: owner only
};

struct PeerCredentials {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // supplementary
};

bool PeerAllowed(const PeerCredentials& peer, uid_t self, const SocketAccess& access);

// The credentials of the process at the other end of a connected Unix socket (SO_PEERCRED and
// SO_PEERGROUPS); nullopt when its user cannot be read.
std::optional<PeerCredentials> ReadPeerCredentials(int fd);

} // namespace driver
