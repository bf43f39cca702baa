// One wlan-driverd for a campaign, on a socket in the campaign's folder, its log in a file there.
#pragma once

#include "tools/reliability/Child.h"

#include <string>
#include <vector>

namespace reliability {

class DaemonRun {
public:
    DaemonRun(std::string program, std::string folder, std::vector<std::string> extra = {});
    ~DaemonRun();
    DaemonRun(const DaemonRun&) = delete;
    DaemonRun& operator=(const DaemonRun&) = delete;

    // Starts the daemon; true once it said "ready".
    bool Start();
    // kill -9, and reaps it.
    void Kill();
    pid_t Pid() const { return m_child.pid; }
    const std::string& Socket() const { return m_socket; }
    std::string LogPath() const { return m_folder + "/driverd.log"; }
    // The lines of its log that contain `part` (all lines when empty).
    std::size_t LogLines(const std::string& part = {}) const;
    // The kinds of line in its log: each line without the count the limiter adds to a summary.
    std::size_t LogKinds() const;

private:
    std::string m_program;
    std::string m_folder;
    std::string m_socket;
    std::vector<std::string> m_extra;
    Child m_child;
};

} // namespace reliability
