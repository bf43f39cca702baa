// One scrape of /metrics from a running wlan-driverd on the default scenario: the HTTP request on a new
// loopback connection, and the daemon's requests to its card through its own socket. Printed beside the
// aim of 2 ms.
#include "bench/support/AimReporter.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kAimSeconds = 0.002;

// The daemon on a socket and store in a folder of its own, its metrics on a free loopback port.
class Daemon {
public:
    // Spawns the daemon, blocks until it signals readiness through a pipe, then finds the metrics
    // port in its log. The port stays 0 whenever a step fails, which is what the benchmark tests
    // for.
    Daemon()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        std::vector<std::string> args = {WLAN_DRIVERD_PROGRAM,
                                         "--socket",
                                         m_folder.File("run/d.sock").string(),
                                         "--store",
                                         m_folder.File("registry.db").string(),
                                         "--metrics",
                                         "0",
                                         "--ready-fd",
                                         "3"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        // posix_spawn needs a null-terminated array. The pointers refer into args, so args must
        // not change from here on.
        argv.push_back(nullptr);
        const std::string log = m_folder.File("driverd.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 3 in the child has to match the "--ready-fd" argument above.
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        char said[8] = {};
        // This process has already closed its write end, so a daemon that exits without writing
        // makes read return 0 instead of blocking for good.
        const bool isReady = ::read(ready[0], said, sizeof said) > 0;
        ::close(ready[0]);
        // The log is read only once, so the port line has to be written before the daemon signals
        // that it is ready.
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string written = text.str();
        std::smatch match;
        if (isReady && std::regex_search(written, match, std::regex("metrics on 127\\.0\\.0\\.1:([0-9]+)")))
            m_port = std::stoi(match[1]);
    }
    // Waits for the daemon to exit, so it is gone before m_folder is destroyed after this body. A
    // pid of -1 means nothing was started.
    ~Daemon()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_port; }

private:
    test::TempFolder m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
};

void BM_Scrape(benchmark::State& state)
{
    // Started outside the timed loop, so start-up does not count towards the scrape.
    Daemon daemon;
    if (daemon.Port() == 0) {
        state.SkipWithError("the daemon did not start");
        return;
    }
    httplib::Client client("127.0.0.1", daemon.Port());
    for (auto _ : state) {
        const auto response = client.Get("/metrics");
        if (!response || response->status != 200) {
            state.SkipWithError("the scrape failed");
            return;
        }
        benchmark::DoNotOptimize(response->body.data());
    }
    bench::ReportAim(state, kAimSeconds);
}

// Real time is needed because the daemon's work happens in another process, and it also makes
// aim_ratio a ratio of real times. Without repetitions there would be no median row to compare
// with the aim.
BENCHMARK(BM_Scrape)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunAgainstAims(argc, argv, {{"BM_Scrape", kAimSeconds}});
}
