// wlanctl as a script runs it: `wlanctl status --json` on the built-in card as a whole process (start,
// loader, the card hosted in the process, one status, exit) beside `wlanctl --version` of the same binary,
// which is the start and loader time alone; `wlanctl stats --json` beside that status, a reading printed at
// once; and that `--version` beside the kernel's own tool's, `iw
// --version`, when iw is installed; and beside iw the floor, a program that links the C++ runtime alone and
// prints its version line, which is what any C++ program pays to start. The summary prints the medians and
// each ratio beside its aim of 1.5.
#include "bench/support/AimReporter.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kAimRatio = 1.5;
constexpr char kIwProgram[] = "/usr/sbin/iw";

// Runs the program with its output discarded; its exit status.
int RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunEach(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        if (RunProgram(args) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_StatusJson(benchmark::State& state)
{
    test::TempFolder folder;
    RunEach(state, {WLANCTL_PROGRAM, "--store", (folder.Path() / "store.db").string(), "--json", "status"});
}

// The counters of one reading, printed at once: the throughput waits for an interval only when one is asked for.
void BM_Stats(benchmark::State& state)
{
    test::TempFolder folder;
    RunEach(state, {WLANCTL_PROGRAM, "--store", (folder.Path() / "store.db").string(), "--json", "stats"});
}

void BM_Version(benchmark::State& state)
{
    RunEach(state, {WLANCTL_PROGRAM, "--version"});
}

void BM_CxxFloor(benchmark::State& state)
{
    RunEach(state, {CXX_FLOOR_PROGRAM});
}

void BM_IwVersion(benchmark::State& state)
{
    if (::access(kIwProgram, X_OK) != 0) {
        state.SkipWithError("iw is not installed");
        return;
    }
    RunEach(state, {kIwProgram, "--version"});
}

BENCHMARK(BM_StatusJson)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Stats)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CxxFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IwVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithSummary(argc, argv, [](const bench::MedianReporter& times) {
        const double status = times.Nanoseconds("BM_StatusJson") / 1e6;
        const double stats = times.Nanoseconds("BM_Stats") / 1e6;
        const double version = times.Nanoseconds("BM_Version") / 1e6;
        const double floor = times.Nanoseconds("BM_CxxFloor") / 1e6;
        const double iw = times.Nanoseconds("BM_IwVersion") / 1e6;
        if (status > 0 && version > 0)
            std::cout << "wlanctl status --json: median " << status << " ms; wlanctl --version: median " << version
                      << " ms; ratio " << status / version << " (aim " << kAimRatio << ")\n";
        if (stats > 0 && status > 0)
            std::cout << "wlanctl stats --json: median " << stats << " ms; wlanctl status --json: median " << status
                      << " ms; ratio " << stats / status << " (aim " << kAimRatio << ")\n";
        if (version > 0 && iw > 0)
            std::cout << "wlanctl --version: median " << version << " ms; iw --version: median " << iw << " ms; ratio "
                      << version / iw << " (aim " << kAimRatio << ")\n";
        if (floor > 0 && iw > 0)
            std::cout << "C++ floor: median " << floor << " ms; iw --version: median " << iw << " ms; ratio "
                      << floor / iw << " (aim " << kAimRatio << ")\n";
    });
}
