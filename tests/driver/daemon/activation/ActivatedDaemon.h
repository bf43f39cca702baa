// The built wlan-driverd started the way a service manager starts it on socket activation: the handed
// descriptors become 3, 4, ... and LISTEN_FDS and LISTEN_PID name them. Start returns once the daemon said
// "ready" (or ended before it could); its log goes to a file.
#pragma once

#include "tests/support/TempFolder.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class ActivatedDaemon {
public:
    ActivatedDaemon() = default;
    ~ActivatedDaemon();
    ActivatedDaemon(const ActivatedDaemon&) = delete;
    ActivatedDaemon& operator=(const ActivatedDaemon&) = delete;

    // Hands `fds` over and starts the daemon with --socket OwnSocketPath(); `otherPid` names a process
    // other than the daemon in LISTEN_PID, as when the variables were meant for another program.
    bool Start(const std::vector<int>& fds, bool otherPid = false);
    // Sends `signal` (0: none) and reaps the daemon; the wait status.
    int End(int signal);

    std::string OwnSocketPath() const { return m_folder.File("own.sock"); }
    const test::TempFolder& Folder() const { return m_folder; }
    std::string Log() const;

private:
    test::TempFolder m_folder;
    pid_t m_pid = -1;
};

} // namespace testing_support
