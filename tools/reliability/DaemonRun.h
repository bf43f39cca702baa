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
    pid_t Pid() const { return child_.pid; }
    const std::string& Socket() const { return socket_; }
    std::string LogPath() const { return folder_ + "/driverd.log"; }
    // The lines of its log that contain `part` (all lines when empty).
    std::size_t LogLines(const std::string& part = {}) const;
    // The kinds of line in its log: each line without the count the limiter adds to a summary.
    std::size_t LogKinds() const;

private:
    std::string program_;
    std::string folder_;
    std::string socket_;
    std::vector<std::string> extra_;
    Child child_;
};

} // namespace reliability
