// The round trip of a 4-byte query through the client library (submit, and wait when pending), in this
// process and through the daemon's server loop on a real socket, each beside its limit from the same run:
// in process the aim is 1 us; through the daemon it is 1.1 times a raw Unix-socket ping-pong of the same
// bytes (the request frame one way, the reply frame back) with an echo thread.
#include "bench/support/AimReporter.h"
#include "driver/host/InProcess.h"
#include "driver/host/StandInMiniport.h"
#include "driver/setup/DefaultSetup.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/DriverLoader.h"
#include "platform/pcandis4/Frames.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/UnixSocket.h"
#include "platform/pcandis4/W32N.h"
#include "tests/support/ThreadDaemon.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kInProcessAimNs = 1000.0;
constexpr double kDaemonAimRatio = 1.1;

// The transport is measured, not the card: the card binding answers from a constant.
std::shared_ptr<driver::DriverHost> BenchHost()
{
    auto host = std::make_shared<driver::DriverHost>();
    host->AddBinding(driver::kCardBinding,
                     std::make_shared<driver::StandInMiniport>(driver::StandInMiniport::Medium::Wireless));
    return host;
}

// Opens the card, queries it `state`'s iterations long, closes it.
void QueryLoop(benchmark::State& state)
{
    HANDLE control = W32N_OpenControlChannel();
    HANDLE adapter = W32N_OpenAdapter(driver::kCardBinding);
    W32N_REQUEST* request = W32N_AllocateRequest();
    if (control == INVALID_HANDLE_VALUE || adapter == INVALID_HANDLE_VALUE || !request) {
        state.SkipWithError("no driver");
        return;
    }
    std::uint8_t buffer[4] = {};
    request->Oid = ndis::OID_802_11_NETWORK_TYPE_IN_USE;
    request->Buffer = buffer;
    request->BufferLength = sizeof buffer;
    for (auto _ : state) {
        DWORD result = W32N_SubmitRequest(adapter, request);
        if (result == W32N_PENDING)
            result = W32N_WaitForRequest(request, INFINITE);
        if (result != 0 || request->NdisStatus != 0) {
            state.SkipWithError("query failed");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
    W32N_FreeRequest(request);
    W32N_CloseAdapter(adapter);
    W32N_CloseControlChannel(control);
}

void BM_QueryInProcess(benchmark::State& state)
{
    pcandis4::SetDaemonSocketPath("");
    driver::InstallInProcess(BenchHost());
    QueryLoop(state);
    driver::UninstallInProcess();
}

void BM_QueryThroughDaemon(benchmark::State& state)
{
    test::ThreadDaemon daemon(BenchHost());
    pcandis4::SetDaemonSocketPath(daemon.Path());
    pcandis4::RegisterDriverLoader(nullptr);
    QueryLoop(state);
    W32N_Unload();
    pcandis4::SetDaemonSocketPath(std::nullopt);
}

// The sizes of the frames a 4-byte query and its answer take.
std::pair<std::size_t, std::size_t> QueryFrameSizes()
{
    const pcandis4::Call call = pcandis4::QueryCall(0, 0, 4);
    pcandis4::Reply reply;
    reply.data.assign(4, 0);
    std::vector<std::uint8_t> out, back;
    pcandis4::EncodeCall(call, out);
    pcandis4::EncodeReply(reply, back);
    return {out.size(), back.size()};
}

void BM_RawSocketPingPong(benchmark::State& state)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        state.SkipWithError("socketpair");
        return;
    }
    const auto [requestSize, replySize] = QueryFrameSizes();
    std::thread echo([fd = pair[1], requestSize = requestSize, replySize = replySize] {
        std::vector<std::uint8_t> in(requestSize), out(replySize);
        while (::recv(fd, in.data(), in.size(), MSG_WAITALL) == static_cast<ssize_t>(in.size()))
            if (!pcandis4::SendAll(fd, out))
                break;
    });
    std::vector<std::uint8_t> request(requestSize), reply(replySize);
    for (auto _ : state) {
        pcandis4::SendAll(pair[0], request);
        if (::recv(pair[0], reply.data(), reply.size(), MSG_WAITALL) != static_cast<ssize_t>(reply.size())) {
            state.SkipWithError("echo failed");
            break;
        }
    }
    ::shutdown(pair[0], SHUT_RDWR);
    echo.join();
    ::close(pair[0]);
    ::close(pair[1]);
}

BENCHMARK(BM_QueryInProcess);
// Each a median of five, taken in turns with the other's (see main): a round trip through the kernel's
// scheduler varies from run to run more than the daemon's own work does.
BENCHMARK(BM_QueryThroughDaemon)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSocketPingPong)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The repetitions of the daemon's round trip and of its yardstick take turns, so that both meet the
    // same load of the machine; a flag given on the command line comes later and wins.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    return bench::RunWithSummary(count, args.data(), [](const bench::MedianReporter& times) {
        const double inProcess = times.Nanoseconds("BM_QueryInProcess");
        const double daemon = times.Nanoseconds("BM_QueryThroughDaemon");
        const double raw = times.Nanoseconds("BM_RawSocketPingPong");
        if (inProcess > 0)
            std::printf("query in process:      %9.0f ns  limit %6.0f ns (aim)             ratio %.2f (aim <= 1)\n",
                        inProcess, kInProcessAimNs, inProcess / kInProcessAimNs);
        if (daemon > 0 && raw > 0)
            std::printf("query through daemon:  %9.0f ns  limit %6.0f ns (raw ping-pong)   ratio %.2f (aim <= %.1f)\n",
                        daemon, raw, daemon / raw, kDaemonAimRatio);
    });
}
