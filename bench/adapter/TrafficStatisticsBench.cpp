// What one Statistics-page refresh costs: GetTrafficStatistics sends eight queries. Its limit is the
// same eight requests carried raw through the client library (allocate, submit, wait, free), measured in
// the same run; the aim for the in-process driver is 5 us. With the driver daemon on a Unix socket the
// same pair is measured again. A summary line per pair follows the table: medians, ratio to the raw
// round trips, ratio to the aim.
#include "adapter/CCardAdapter.h"
#include "bench/support/AimReporter.h"
#include "driver/host/DriverHost.h"
#include "platform/ndis/Oids.h"
#include "platform/pcandis4/Transport.h"
#include "platform/pcandis4/W32N.h"
#include "platform/win/Prompt.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/ScriptedMiniport.h"
#include "tests/support/ThreadDaemon.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kAimNs = 5000.0;
constexpr char16_t kBinding[] = u"WLAN1";

struct Query {
    DWORD oid;
    DWORD length;
};

// The requests of one GetTrafficStatistics, in its order and with its buffer lengths.
constexpr std::array<Query, 8> kStatisticsQueries = {{{ndis::OID_PRIV_BYTES_SENT, 8},
                                                      {ndis::OID_PRIV_BYTES_RECEIVED, 8},
                                                      {ndis::OID_GEN_XMIT_OK, 4},
                                                      {ndis::OID_GEN_XMIT_ERROR, 4},
                                                      {ndis::OID_GEN_RCV_OK, 4},
                                                      {ndis::OID_GEN_RCV_ERROR, 4},
                                                      {ndis::OID_PRIV_STATISTICS, 104},
                                                      {ndis::OID_PRIV_RX_ERROR_COUNTS, 16}}};

std::shared_ptr<test::ScriptedMiniport> ScriptedCard()
{
    auto card = std::make_shared<test::ScriptedMiniport>();
    for (const Query& q : kStatisticsQueries)
        card->Answer(q.oid, test::Bytes(q.length, 1));
    return card;
}

// The scripted miniport keeps every request; forget them now and then so memory stays flat.
void Forget(benchmark::State& state, test::ScriptedMiniport& card)
{
    if ((state.iterations() & 1023) == 0)
        card.ClearRequests();
}

void ReadStatistics(benchmark::State& state, CCardAdapter& adapter, test::ScriptedMiniport& card)
{
    std::uint64_t sent = 0, received = 0;
    int ok = 0, errors = 0, rxOk = 0, good = 0, rxErrors = 0;
    for (auto _ : state) {
        if (!adapter.GetTrafficStatistics(&sent, &received, &ok, &errors, &rxOk, &good, &rxErrors)) {
            state.SkipWithError("GetTrafficStatistics failed");
            break;
        }
        benchmark::DoNotOptimize(good);
        Forget(state, card);
    }
}

// The same eight requests as the channel carries them, without the adapter around them.
void RawRoundTrips(benchmark::State& state, test::ScriptedMiniport& card)
{
    HANDLE handle = W32N_OpenAdapter(kBinding);
    if (handle == INVALID_HANDLE_VALUE) {
        state.SkipWithError(("the adapter did not open: " + std::to_string(W32N_GetLastError())).c_str());

        return;
    }
    std::array<std::uint8_t, 104> buffer{};
    for (auto _ : state) {
        for (const Query& q : kStatisticsQueries) {
            W32N_REQUEST* request = W32N_AllocateRequest();
            request->RequestType = ndis::NDIS_REQUEST_QUERY;
            request->Oid = q.oid;
            request->Buffer = buffer.data();
            request->BufferLength = q.length;
            DWORD result = W32N_SubmitRequest(handle, request);
            if (result == W32N_PENDING)
                result = W32N_WaitForRequest(request, INFINITE);
            if (result != 0 || request->NdisStatus != 0)
                state.SkipWithError("a raw request failed");
            W32N_FreeRequest(request);
        }
        benchmark::DoNotOptimize(buffer);
        Forget(state, card);
    }
    W32N_CloseAdapter(handle);
}

struct InProcessSetup {
    win::PromptRecorder prompts;
    std::shared_ptr<test::ScriptedMiniport> card = ScriptedCard();
    test::InProcessDriver driver{{{kBinding, card}}};
};

void BM_InProcess_GetTrafficStatistics(benchmark::State& state)
{
    pcandis4::SetDaemonSocketPath(std::string());
    InProcessSetup setup;
    CCardAdapter adapter(kBinding);
    ReadStatistics(state, adapter, *setup.card);
}

void BM_InProcess_RawRoundTrips(benchmark::State& state)
{
    pcandis4::SetDaemonSocketPath(std::string());
    InProcessSetup setup;
    RawRoundTrips(state, *setup.card);
}

// The driver daemon serving the scripted card on a socket in a private temporary folder, on its own
// thread, for one benchmark run.
class DaemonSetup {
public:
    DaemonSetup() : m_daemon(Host(card))
    {
        pcandis4::SetDaemonSocketPath(m_daemon.Path());
        // Whatever the library loaded before (an earlier run's daemon) is let go: the next open connects here.
        W32N_Unload();
    }
    ~DaemonSetup()
    {
        W32N_Unload();
        pcandis4::SetDaemonSocketPath(std::nullopt);
    }
    DaemonSetup(const DaemonSetup&) = delete;
    DaemonSetup& operator=(const DaemonSetup&) = delete;

    bool Serving() const { return m_daemon.Listening(); }

    win::PromptRecorder prompts;
    std::shared_ptr<test::ScriptedMiniport> card = ScriptedCard();

private:
    static std::shared_ptr<driver::DriverHost> Host(std::shared_ptr<driver::Miniport> card)
    {
        auto host = std::make_shared<driver::DriverHost>();
        host->AddBinding(kBinding, std::move(card));
        return host;
    }

    test::ThreadDaemon m_daemon;
};

void BM_Daemon_GetTrafficStatistics(benchmark::State& state)
{
    DaemonSetup setup;
    if (!setup.Serving()) {
        state.SkipWithError("the daemon could not listen");
        return;
    }
    CCardAdapter adapter(kBinding);
    ReadStatistics(state, adapter, *setup.card);
}

void BM_Daemon_RawRoundTrips(benchmark::State& state)
{
    DaemonSetup setup;
    if (!setup.Serving()) {
        state.SkipWithError("the daemon could not listen");
        return;
    }
    RawRoundTrips(state, *setup.card);
}

BENCHMARK(BM_InProcess_GetTrafficStatistics)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcess_RawRoundTrips)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Daemon_GetTrafficStatistics)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Daemon_RawRoundTrips)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// One line of the summary: the operation's median beside the raw round trips it stands for.
void PrintPair(const bench::MedianReporter& times, const char* label, const std::string& operation,
               const std::string& raw, bool withAim)
{
    const double op = times.Nanoseconds(operation);
    const double limit = times.Nanoseconds(raw);
    if (op <= 0 || limit <= 0) {
        std::printf("%s: not measured\n", label);
        return;
    }
    std::printf("%s: GetTrafficStatistics %.2f us, 8 raw round trips %.2f us, ratio %.2f", label, op / 1e3, limit / 1e3,
                op / limit);
    if (withAim)
        std::printf(", aim %.2f us, ratio to aim %.2f", kAimNs / 1e3, op / kAimNs);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithSummary(argc, argv, [](const bench::MedianReporter& times) {
        PrintPair(times, "in-process", "BM_InProcess_GetTrafficStatistics", "BM_InProcess_RawRoundTrips", true);
        PrintPair(times, "daemon", "BM_Daemon_GetTrafficStatistics", "BM_Daemon_RawRoundTrips", false);
    });
}
