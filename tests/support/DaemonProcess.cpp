#include "tests/support/DaemonProcess.h"

#include "tests/support/FileFixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

bool ReadReady(int fd)
{
    std::string said;
    char c = 0;
    while (said.size() < 16 && ::read(fd, &c, 1) == 1)
        said.push_back(c);
    ::close(fd);
    return said == "ready\n";
}

DaemonProcess::DaemonProcess() : m_socketPath(m_folder.File("driverd.sock"))
{}

DaemonProcess::~DaemonProcess()
{
    if (m_pid > 0)
        Signal(SIGKILL);
}

bool DaemonProcess::Start(const std::vector<std::string>& extra, const std::string& socketPath)
{
    if (!socketPath.empty())
        m_socketPath = socketPath;
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const std::string log = m_folder.File("driverd.log");
    std::vector<std::string> args = {WLAN_DRIVERD_PATH, "--socket", m_socketPath, "--ready-fd", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The ready pipe becomes descriptor 3 of the daemon; dup2 clears its close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        m_pid = -1;
        ::close(ready[0]);
        return false;
    }
    return ReadReady(ready[0]);
}

int DaemonProcess::Signal(int signal)
{
    ::kill(m_pid, signal);
    return Wait();
}

int DaemonProcess::Wait()
{
    int status = 0;
    if (m_pid > 0)
        ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
}

bool DaemonProcess::Stop()
{
    int status = 0;
    return m_pid > 0 && ::kill(m_pid, SIGSTOP) == 0 && ::waitpid(m_pid, &status, WUNTRACED) == m_pid &&
        WIFSTOPPED(status);
}

std::string DaemonProcess::Log() const
{
    return test::ReadFile(m_folder.File("driverd.log"));
}

} // namespace testing_support
