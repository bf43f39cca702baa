/*
 * Forks and executes wlan-driverd with chosen descriptors at 3 and up and an environment of its
 * own, then waits on a pipe until the daemon reports ready or is gone. What the child needs is
 * built before the fork, because only async-signal-safe calls are allowed between fork and exec.
 * The child's pid links Start, End and the destructor: End reaps the process and resets the pid,
 * and the destructor kills whatever was not ended.
 */
#include "ActivatedDaemon.h"

#include "tests/support/DaemonProcess.h"
#include "tests/support/FileFixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

namespace testing_support {

namespace {

// Above every descriptor the child is about to fill in, so that no dup2 overwrites a source.
constexpr int kParkedFds = 64;

// Writes `value` in decimal at `out`; used in the child, where only async-signal-safe calls may be made.
void PutDecimal(char* out, long value)
{
    // Digits come out last first and are then copied in reverse: 407 is stored as 7, 0, 4 and
    // written as "407". The do-while makes 0 come out as "0". `out` needs room for the digits and
    // the closing null.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0)
        *out++ = digits[--n];
    *out = '\0';
}

} // namespace

ActivatedDaemon::~ActivatedDaemon()
{
    if (m_pid > 0)
        End(SIGKILL);
}

bool ActivatedDaemon::Start(const std::vector<int>& fds, bool otherPid)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return false;
    // The sources are first copied to 64 and above. With fds {4, 3}, a direct dup2 of 4 onto 3
    // would destroy the second source before its turn.
    std::vector<int> parked;
    for (int fd : fds)
        parked.push_back(::fcntl(fd, F_DUPFD_CLOEXEC, kParkedFds));
    // The ready pipe follows directly after the handed descriptors: with one of them at 3, it is
    // 4.
    const int readyFd = 3 + static_cast<int>(fds.size());
    const std::string ownSocket = OwnSocketPath();
    const std::string readyArg = std::to_string(readyFd);
    const std::string log = m_folder.File("driverd.log");
    std::array<const char*, 7> argv = {WLAN_DRIVERD_PATH, "--socket", ownSocket.c_str(), "--ready-fd", readyArg.c_str(),
                                       nullptr,           nullptr};
    const std::string listenFds = "LISTEN_FDS=" + std::to_string(fds.size());
    std::array<char, 40> listenPid{"LISTEN_PID="};
    std::array<const char*, 4> envp = {listenFds.c_str(), listenPid.data(), "LANG=C", nullptr};

    m_pid = ::fork();
    if (m_pid == 0) {
        // dup2 clears close-on-exec on the new descriptor, so the copies made here survive execve
        // while the parked originals and the pipe's own ends do not.
        for (std::size_t i = 0; i < parked.size(); ++i)
            ::dup2(parked[i], 3 + static_cast<int>(i));
        ::dup2(ready[1], readyFd);
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(logFd, 2);
        // The daemon's pid is known only after the fork, so it is written here, right after the 11
        // characters of "LISTEN_PID=". execve keeps the pid, so the value is still right in the
        // daemon.
        PutDecimal(listenPid.data() + 11, otherPid ? ::getppid() : ::getpid());
        ::execve(argv[0], const_cast<char* const*>(argv.data()), const_cast<char* const*>(envp.data()));
        ::_exit(127);
    }
    // The parent gives up its copies, including the write end of the ready pipe. If it kept that
    // end, a daemon that dies early would never produce an end of file for ReadReady.
    for (int fd : parked)
        ::close(fd);
    ::close(ready[1]);
    if (m_pid < 0) {
        ::close(ready[0]);
        return false;
    }
    // On false the child is not reaped and m_pid stays set, so that a caller can still fetch the
    // exit status with End(0).
    return testing_support::ReadReady(ready[0]);
}

int ActivatedDaemon::End(int signal)
{
    int status = 0;
    if (m_pid > 0) {
        if (signal != 0)
            ::kill(m_pid, signal);
        ::waitpid(m_pid, &status, 0);
    }
    // The pid is forgotten once reaped, because the system may give it to another process. A
    // second End, or the destructor, then signals nothing.
    m_pid = -1;
    return status;
}

std::string ActivatedDaemon::Log() const
{
    return test::ReadFile(m_folder.File("driverd.log"));
}

} // namespace testing_support
