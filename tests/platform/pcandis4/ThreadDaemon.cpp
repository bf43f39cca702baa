#include "ThreadDaemon.h"

namespace testing_support {

ThreadDaemon::ThreadDaemon(std::shared_ptr<driver::DriverHost> host)
{
    std::string error;
    listener_ = driver::ListeningSocket::Create(folder_.File("driverd.sock"), error);
    if (!listener_)
        return;
    server_ = std::make_unique<driver::DaemonServer>(std::move(host), listener_->Fd(), log_);
    thread_ = std::thread([this] { server_->Run(); });
}

ThreadDaemon::~ThreadDaemon()
{
    if (server_)
        server_->Stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace testing_support
