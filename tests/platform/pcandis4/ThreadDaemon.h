// The daemon's server loop on a thread of the test, on a real socket in a temporary folder, serving a
// host the test controls.
#pragma once

#include "tests/support/TempFolder.h"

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

    bool Listening() const { return m_listener != nullptr; }
    std::string Path() const { return m_listener ? m_listener->Path() : std::string(); }
    std::size_t ClientCount() const { return m_server ? m_server->ClientCount() : 0; }

private:
    test::TempFolder m_folder;
    std::unique_ptr<driver::ListeningSocket> m_listener;
    std::ostringstream m_log;
    std::unique_ptr<driver::DaemonServer> m_server;
    std::thread m_thread;
};

} // namespace testing_support
