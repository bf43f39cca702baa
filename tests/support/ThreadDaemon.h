// The daemon's server loop on a thread of this process, on a real socket in a temporary folder, serving a
// host the caller controls. Needs no GoogleTest: benchmarks and fuzz targets use it too.
#pragma once

#include "tests/support/TempFolder.h"

#include "driver/daemon/DaemonServer.h"
#include "driver/daemon/ListeningSocket.h"
#include "driver/host/DriverHost.h"

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace test {

class ThreadDaemon {
public:
    explicit ThreadDaemon(std::shared_ptr<driver::DriverHost> host)
    {
        std::string error;
        m_listener = driver::ListeningSocket::Create(m_folder.File("driverd.sock"), error);
        if (!m_listener)
            return;
        m_server = std::make_unique<driver::DaemonServer>(std::move(host), m_listener->Fd(), m_log);
        m_thread = std::thread([this] { m_server->Run(); });
    }
    ~ThreadDaemon()
    {
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
    }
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

} // namespace test
