/*
 * Measures how one daemon holds up under hostile clients. A pool of ordinary polling clients runs
 * from before the first attack until after the last: its calls are summarised once in quiet, then
 * the pool is marked and summarised again for the time of the attack. Within a round the attackers
 * run one after another, and the round ends by waiting for the daemon's descriptors to settle
 * before its memory is read. Figures are printed first and judged last; a missed expectation is
 * counted and the later ones still run, except that a daemon which does not start ends the run at
 * once.
 */
#include "tools/reliability/DaemonAttack.h"

#include "tools/reliability/Arguments.h"
#include "tools/reliability/Attackers.h"
#include "tools/reliability/DaemonRun.h"
#include "tools/reliability/Figures.h"
#include "tools/reliability/Latency.h"
#include "tools/reliability/PollingClient.h"
#include "tools/reliability/WorkFolder.h"

#include <algorithm>
#include <thread>

namespace reliability {

namespace {

// Shorter than the daemon's defaults, so that a run sees every deadline pass; the defences are the same.
constexpr unsigned kReadTimeoutMs = 1000;
constexpr unsigned kIdleTimeoutMs = 2000;
constexpr auto kSlack = std::chrono::seconds(5);
constexpr unsigned kWaitBoundMs = 5000;
constexpr std::size_t kHangingBatch = 200;
// The daemon's log limiter at its defaults: a few lines of a kind per interval, then one count.
constexpr long long kLogIntervalMs = 10000;
// What the allocator may round a round's peak to: less than one connection's frame buffer.
constexpr std::size_t kMemorySlackKb = 64;
// With the one summary line this makes 6 lines of a kind per interval, the factor in the log check
// at the end of RunDaemonAttack.
constexpr std::size_t kLogBurst = 5;

// 1234 microseconds become "1.234"; three decimals keep every microsecond.
std::string Ms(std::uint32_t micros)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", micros / 1000.0);
    return text;
}

// The daemon lets go of what the attackers held at its own pace; waits (bounded) until it holds no more
// descriptors than before.
std::size_t SettledDescriptors(pid_t daemon, std::size_t before, std::chrono::milliseconds bound)
{
    // A count still too high when the time is up is returned as it is, and the caller's
    // expectation turns it into a failure. Looking every 20 ms ends the wait soon after the last
    // descriptor goes.
    const auto giveUp = Clock::now() + bound;
    std::size_t now = OpenDescriptors(daemon);
    while (now > before && Clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now = OpenDescriptors(daemon);
    }
    return now;
}

// 100 with {120, 121} gives "100 / 120 / 121".
std::string Joined(std::size_t first, const std::vector<std::size_t>& rest)
{
    std::string text = std::to_string(first);
    for (std::size_t one : rest)
        text += " / " + std::to_string(one);
    return text;
}

} // namespace

int RunDaemonAttack(const std::vector<std::string>& args)
{
    Figures figures("daemon-attack");
    RaiseDescriptorLimit();
    const std::size_t frames = NumberOption(args, "--frames", 10000);
    const std::size_t idle = NumberOption(args, "--idle", 500);
    const unsigned clients = static_cast<unsigned>(NumberOption(args, "--clients", 8));
    const unsigned calls = static_cast<unsigned>(NumberOption(args, "--calls", 200));
    // At least one round, because front() and back() of memoryAfterRounds are read at the end and
    // are undefined on an empty vector.
    const std::size_t rounds = std::max(1ul, NumberOption(args, "--rounds", 1));
    // One seeded generator, handed on by pointer in the setting, so a draw in one round moves the
    // state that the next round starts from.
    std::mt19937 random(static_cast<std::mt19937::result_type>(NumberOption(args, "--seed", 1)));

    // Locals are destroyed in reverse order: the pool stops its clients, then the daemon is
    // killed, and the folder object goes last.
    const WorkFolder folder(args);
    DaemonRun daemon(Option(args, "--daemon"), folder.Path(),
                     {"--read-timeout", std::to_string(kReadTimeoutMs), "--idle-timeout",
                      std::to_string(kIdleTimeoutMs)});
    if (!figures.Expect(daemon.Start(), "the daemon did not start; its log: " + daemon.LogPath()))
        return figures.ExitCode();
    ClientPool good(daemon.Socket(), clients, kWaitBoundMs);
    const auto waitForCalls = std::chrono::seconds(60);

    // Without attackers: the latency to compare with, and what the daemon holds serving the clients.
    figures.Expect(good.WaitForOk(calls, waitForCalls),
                   "the clients did not get their calls through without attackers");
    // Nothing has been marked yet, so this takes in the calls since the pool started, the clients'
    // opening of the adapter among them.
    const Latency quiet = Summarise(good.SinceMark());
    // Taken while the pool's clients are connected, so that their own connections belong to the
    // baseline; they are still polling when the count is taken again after each round.
    const std::size_t descriptorsBefore = OpenDescriptors(daemon.Pid());
    const std::size_t memoryBefore = ResidentKb(daemon.Pid());
    good.Mark();

    const AttackSetting setting{daemon.Socket(), std::chrono::milliseconds(kIdleTimeoutMs) + kSlack, &random};
    const auto start = Clock::now();
    AttackCount randomFrames, limitFrames, hanging, unopened, nonReaders, idlers;
    std::vector<std::size_t> memoryAfterRounds;
    std::size_t descriptorsAfter = 0;
    // The same attack again and again: memory the daemon keeps from its busiest moment is no growth,
    // memory that grows with every round is.
    for (std::size_t round = 0; round < rounds; ++round) {
        // With the default 10000 frames, a round asks for 4000 random, 1000 at the limit, 1000
        // hanging, 3000 on unopened handles and 1000 whose replies are not read. The last share is
        // a subtraction and rounds up where the others round down: 15 frames give 6, 1, 1, 4 and
        // 2.
        randomFrames += SendRandomFrames(setting, frames * 4 / 10);
        limitFrames += SendFramesAtTheLimit(setting, frames / 10);
        hanging += LeaveFramesHanging(setting, frames / 10, kHangingBatch);
        unopened += CallUnopenedHandles(setting, frames * 3 / 10);
        nonReaders += NeverReadReplies(setting, frames - frames * 9 / 10);
        idlers += HoldIdleConnections(setting, idle);
        // Waits up to 2000 ms + 5 s = 7 s. Without it, connections the daemon has yet to time out
        // would be counted as kept, and the memory reading below would be taken too early.
        descriptorsAfter = SettledDescriptors(daemon.Pid(), descriptorsBefore,
                                              std::chrono::milliseconds(kIdleTimeoutMs) + kSlack);
        memoryAfterRounds.push_back(ResidentKb(daemon.Pid()));
    }
    const auto attackMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // The clients are still polling: their calls after the attack count too.
    figures.Expect(good.WaitForOk(calls, waitForCalls),
                   "the clients did not get their calls through during the attack");
    const Latency attacked = Summarise(good.SinceMark());
    const bool clientsEnded = good.Stop(std::chrono::milliseconds(kWaitBoundMs) + kSlack);

    // Non-readers and idlers are left out of both sums: they are judged by how many of the held
    // connections were closed, not by rejected frames.
    const std::size_t malformed = randomFrames.frames + limitFrames.frames + hanging.frames + unopened.frames;
    const std::size_t rejected = randomFrames.rejected + limitFrames.rejected + hanging.rejected + unopened.rejected;
    const std::size_t logLines = daemon.LogLines();
    figures.Add("attack time (ms)", static_cast<unsigned long long>(attackMs));
    figures.Add("malformed frames sent", malformed);
    figures.Add("malformed frames rejected", rejected);
    figures.Add("of them: random bytes", randomFrames.rejected);
    figures.Add("of them: lengths at and past the limit", limitFrames.rejected);
    figures.Add("of them: left hanging, closed at the read deadline", hanging.rejected);
    figures.Add("of them: calls on handles never opened", unopened.rejected);
    figures.Add("calls sent by clients that never read", nonReaders.frames);
    figures.Add("non-reading clients let go",
                std::to_string(nonReaders.closed) + " of " + std::to_string(nonReaders.held));
    figures.Add("idle connections closed (refused at the cap or idle)",
                std::to_string(idlers.closed) + " of " + std::to_string(idlers.held));
    figures.Add("refusals at the connection cap logged", daemon.LogLines("connections are open"));
    figures.Add("daemon log lines in all", logLines);
    figures.Add("good clients", clients);
    figures.Add("good calls without attackers", quiet.ok + quiet.failed);
    figures.Add("good calls under attack", attacked.ok + attacked.failed);
    figures.Add("good calls failed", quiet.failed + attacked.failed);
    figures.Add("median latency without / under attack (ms)",
                Ms(quiet.medianMicros) + " / " + Ms(attacked.medianMicros));
    figures.Add("worst latency without / under attack (ms)", Ms(quiet.worstMicros) + " / " + Ms(attacked.worstMicros));
    figures.Add("daemon descriptors before / after",
                std::to_string(descriptorsBefore) + " / " + std::to_string(descriptorsAfter));
    figures.Add("attack rounds", rounds);
    figures.Add("daemon resident memory before / after each round (kB)", Joined(memoryBefore, memoryAfterRounds));

    figures.Expect(rejected == malformed, "a malformed frame was not rejected");
    figures.Expect(nonReaders.closed == nonReaders.held, "a client that never reads its replies was kept");
    figures.Expect(idlers.closed == idlers.held, "an idle connection was kept past the idle deadline");
    figures.Expect(quiet.failed + attacked.failed == 0, "a good client's call failed");
    figures.Expect(clientsEnded, "a good client hung");
    figures.Expect(descriptorsAfter <= descriptorsBefore, "the daemon holds more descriptors than before");
    // The last round is held against the first, not against memoryBefore, so growth can show only
    // from two rounds on; with one round both sides are the same reading.
    figures.Expect(memoryAfterRounds.back() <= memoryAfterRounds.front() + kMemorySlackKb,
                   "the daemon's memory grew from round to round");
    // Each kind of line is written a few times per interval and then counted once, whatever the flood.
    const auto intervals = static_cast<std::size_t>(attackMs / kLogIntervalMs + 2);
    figures.Expect(logLines <= daemon.LogKinds() * (kLogBurst + 1) * intervals, "the log grew with the flood");
    return figures.ExitCode();
}

} // namespace reliability
