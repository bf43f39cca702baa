// The daemon's server loop on a thread of the test, on a real socket in a temporary folder, serving a
// host the test controls.
#pragma once

#include "TempFolder.h"

#include "driver/daemon/DaemonServer.h"
#include "driver/daemon/ListeningSocket.h"

#include <memory>
#include <sstream>
#include <thread>

namespace testing_support {

class ThreadDaemon {
public:
    explicit ThreadDaemon(std::shared_ptr<driver::DriverHost> host);
    ~ThreadDaemon();
    ThreadDaemon(const ThreadDaemon&) = delete;
    ThreadDaemon& operator=(const ThreadDaemon&) = delete;

    bool Listening() const { return listener_ != nullptr; }
    std::string Path() const { return listener_ ? listener_->Path() : std::string(); }
    std::size_t ClientCount() const { return server_ ? server_->ClientCount() : 0; }

private:
    TempFolder folder_;
    std::unique_ptr<driver::ListeningSocket> listener_;
    std::ostringstream log_;
    std::unique_ptr<driver::DaemonServer> server_;
    std::thread thread_;
};

} // namespace testing_support
