// The built wlan-driverd, started for a test on a socket in a temporary folder. Start returns once the
// daemon said "ready" on its pipe (or ended before it could); the daemon's log goes to a file.
#pragma once

#include "tests/support/TempFolder.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// Reads the daemon's ready pipe until it closes (at most a short line), then closes it; true when the
// daemon said "ready".
bool ReadReady(int fd);

class DaemonProcess {
public:
    DaemonProcess();
    ~DaemonProcess();
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    // Starts the daemon with `extra` arguments after its socket and ready pipe; true once it is ready.
    bool Start(const std::vector<std::string>& extra = {}, const std::string& socketPath = {});
    // Sends `signal` and reaps the daemon; the wait status.
    int Signal(int signal);
    // Reaps a daemon that ends by itself; the wait status.
    int Wait();
    // Stops the daemon (SIGSTOP) without ending it; true once it is seen stopped.
    bool Stop();

    const std::string& SocketPath() const { return m_socketPath; }
    const test::TempFolder& Folder() const { return m_folder; }
    std::string Log() const;

private:
    test::TempFolder m_folder;
    std::string m_socketPath;
    pid_t m_pid = -1;
};

} // namespace testing_support
