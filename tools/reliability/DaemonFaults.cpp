/*
 * Kills and restarts one daemon in a loop while a pool of clients keeps polling it. Each turn lets
 * the clients get some calls through, kills the daemon, starts it on the same socket and waits
 * until every client has succeeded again. The pool lives through all the kills, so its records
 * hold the failed calls as well, and these are judged against the wait bound once the clients have
 * stopped.
 */
#include "tools/reliability/DaemonFaults.h"

#include "tools/reliability/Arguments.h"
#include "tools/reliability/DaemonRun.h"
#include "tools/reliability/Figures.h"
#include "tools/reliability/Latency.h"
#include "tools/reliability/PollingClient.h"
#include "tools/reliability/WorkFolder.h"

#include <random>

namespace reliability {

namespace {
constexpr auto kSlack = std::chrono::seconds(2);
// Calls each client makes between kills: a random number up to this.
constexpr unsigned kMostCallsBetweenKills = 20;
} // namespace

int RunDaemonFaults(const std::vector<std::string>& args)
{
    Figures figures("daemon-kill");
    const unsigned long kills = NumberOption(args, "--kills", 100);
    const unsigned clients = static_cast<unsigned>(NumberOption(args, "--clients", 4));
    const unsigned boundMs = static_cast<unsigned>(NumberOption(args, "--bound", 2000));
    std::mt19937 random(static_cast<std::mt19937::result_type>(NumberOption(args, "--seed", 1)));
    // The default bound gives 2000 * 2 + 2000 = 6000 ms.
    const auto servedAgainBound = std::chrono::milliseconds(boundMs) * 2 + kSlack;

    const WorkFolder folder(args);
    DaemonRun daemon(Option(args, "--daemon"), folder.Path());
    if (!figures.Expect(daemon.Start(), "the daemon did not start; its log: " + daemon.LogPath()))
        return figures.ExitCode();
    ClientPool pool(daemon.Socket(), clients, boundMs);
    unsigned long done = 0, servedAgain = 0, restarts = 0;
    figures.Expect(pool.WaitForOk(1, servedAgainBound), "the clients were not served before the first kill");
    for (; done < kills; ++done) {
        pool.Mark();
        // The remainder is 0 to 19, so each client gets 1 to 20 calls through and the kills fall
        // at varying moments. The result is not looked at: on a timeout the kill simply comes
        // then.
        pool.WaitForOk(1 + random() % kMostCallsBetweenKills, servedAgainBound);
        daemon.Kill();
        // Leaving here skips ++done, so a failed restart also fails the check that every kill was
        // made.
        if (!figures.Expect(daemon.Start(), "the daemon did not start again; its log: " + daemon.LogPath()))
            break;
        ++restarts;
        // Marked again after the restart, so that successes recorded before it do not count as
        // being served again.
        pool.Mark();
        servedAgain += pool.WaitForOk(1, servedAgainBound) ? 1 : 0;
    }
    // Stop() comes before All(): it joins the collector, so the last records are in before they
    // are summarised.
    const bool ended = pool.Stop(std::chrono::milliseconds(boundMs) + kSlack);
    // Every call of the whole run, the kills' failures among them.
    const Latency run = Summarise(pool.All());
    const auto worstFailedMs = run.worstFailedMicros / 1000;
    figures.Add("kills of the daemon with clients polling", done);
    figures.Add("clients", clients);
    figures.Add("client calls that succeeded", run.ok);
    figures.Add("client calls that failed (caught by a kill)", run.failed);
    figures.Add("slowest failed call (ms), wait bound " + std::to_string(boundMs), worstFailedMs);
    figures.Add("restarts after which every client was served again",
                std::to_string(servedAgain) + " of " + std::to_string(restarts));
    figures.Expect(done == kills, "not every kill was made");
    figures.Expect(servedAgain == restarts, "a client was not served again by the restarted daemon");
    // Whole milliseconds, the fraction dropped; with the default bound a failed call may take up
    // to 3000.
    figures.Expect(worstFailedMs <= boundMs + 1000, "a failed call took longer than the wait bound");
    figures.Expect(ended, "a client hung");
    return figures.ExitCode();
}

} // namespace reliability
