#include "tools/reliability/Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace reliability {

Child Spawn(const std::string& program, const std::vector<std::string>& args, bool withInput,
            const std::string& errorFile, int readyFd)
{
    Child child;
    int out[2];
    int in[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0)
        return child;
    if (withInput && ::pipe2(in, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return child;
    }
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (withInput)
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (readyFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, readyFd, 3);
    const int spawned = ::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (withInput)
        ::close(in[0]);
    if (spawned != 0) {
        child.pid = -1;
        ::close(out[0]);
        if (withInput)
            ::close(in[1]);
        return child;
    }
    child.out = out[0];
    child.in = withInput ? in[1] : -1;
    return child;
}

Child SpawnSelf(const std::vector<std::string>& args, bool withInput, const std::string& errorFile)
{
    return Spawn(std::filesystem::read_symlink("/proc/self/exe").string(), args, withInput, errorFile);
}

namespace {
void CloseEnds(Child& child)
{
    if (child.out >= 0)
        ::close(child.out);
    if (child.in >= 0)
        ::close(child.in);
    child.out = child.in = -1;
}
} // namespace

int KillAndReap(Child& child)
{
    int status = 0;
    if (child.pid > 0) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
    }
    child.pid = -1;
    CloseEnds(child);
    return status;
}

std::optional<int> ReapWithin(Child& child, std::chrono::milliseconds bound)
{
    const auto giveUp = Clock::now() + bound;
    int status = 0;
    while (child.pid > 0) {
        const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) {
            child.pid = -1;
            CloseEnds(child);
            return status;
        }
        if (Clock::now() >= giveUp) {
            KillAndReap(child);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::optional<std::string> ReadLine(int fd, std::string& pending, std::chrono::milliseconds bound)
{
    const auto giveUp = Clock::now() + bound;
    for (;;) {
        if (const auto end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left)) != 1)
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

std::size_t OpenDescriptors(pid_t pid)
{
    std::error_code error;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
         !error && it != end; it.increment(error))
        ++n;
    return n;
}

std::size_t ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6));
    return 0;
}

void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace reliability
