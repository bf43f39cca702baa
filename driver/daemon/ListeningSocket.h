// The daemon's socket: in a folder only this user may enter (created 0700 when missing, refused when it
// is anybody else's or open to others), with mode 0600. Given a group, the folder is 0750 and the socket
// 0660, both of that group. A stale socket left by a crash is replaced; a live one is left to the daemon
// serving it. The socket is removed when this object goes, unless another daemon has taken the path since.
#pragma once

#include "driver/daemon/PeerAccess.h"
#include "platform/pcandis4/UniqueFd.h"

#include <sys/types.h>

#include <memory>
#include <string>

namespace driver {

class ListeningSocket {
public:
    // The listening socket, or null with `error` saying why.
    static std::unique_ptr<ListeningSocket> Create(const std::string& path, std::string& error,
                                                   const SocketAccess& access = {});
    ~ListeningSocket();
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    int Fd() const { return m_fd.Get(); }
    const std::string& Path() const { return m_path; }

    // $XDG_RUNTIME_DIR/sdwlan/driverd.sock; empty without a runtime folder (unset or not absolute). There
    // is no fallback: a predictable folder elsewhere, such as under /tmp, can be made first by another user.
    static std::string DefaultPath();

private:
    ListeningSocket(pcandis4::UniqueFd fd, std::string path, dev_t device, ino_t inode);

    pcandis4::UniqueFd m_fd;
    std::string m_path;
    dev_t m_device;
    ino_t m_inode;
};

} // namespace driver
