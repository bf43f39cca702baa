#include "ThreadDaemon.h"

namespace testing_support {

ThreadDaemon::ThreadDaemon(std::shared_ptr<driver::DriverHost> host)
{
    std::string error;
    m_listener = driver::ListeningSocket::Create(m_folder.File("driverd.sock"), error);
    if (!m_listener)
        return;
    m_server = std::make_unique<driver::DaemonServer>(std::move(host), m_listener->Fd(), m_log);
    m_thread = std::thread([this] { m_server->Run(); });
}

ThreadDaemon::~ThreadDaemon()
{
    if (m_server)
        m_server->Stop();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace testing_support
