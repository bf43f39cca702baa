// wlan-reliability: the campaigns of scripts/reliability.sh against the built programs, and the roles
// their child processes play. Each campaign prints its figures and exits 1 when an expectation failed.
#include "tools/reliability/BadFilesCampaign.h"
#include "tools/reliability/DaemonAttack.h"
#include "tools/reliability/DaemonFaults.h"
#include "tools/reliability/PollingClient.h"
#include "tools/reliability/StoreCrash.h"
#include "tools/reliability/StoreShare.h"

#include <signal.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace {

using Command = int (*)(const std::vector<std::string>&);

const std::map<std::string, Command>& Commands()
{
    static const std::map<std::string, Command> commands = {
        {"store-kill", reliability::RunStoreCrash},
        {"store-share", reliability::RunStoreShare},
        {"daemon-attack", reliability::RunDaemonAttack},
        {"daemon-kill", reliability::RunDaemonFaults},
        {"bad-files", reliability::RunBadFiles},
        // The roles of the processes the campaigns start.
        {"store-writer", reliability::RunStoreWriter},
        {"store-sharer", reliability::RunStoreSharer},
        {"poll-client", reliability::RunPollingClient},
        {"bad-file-reader", reliability::RunBadFileReader},
    };
    return commands;
}

constexpr char kUsage[] =
    "usage: wlan-reliability store-kill [--folder DIR] [--runs N] [--seed S]\n"
    "       wlan-reliability store-share [--folder DIR] [--writes N]\n"
    "       wlan-reliability daemon-attack --daemon PROGRAM [--folder DIR] [--frames N] [--idle N] [--clients N]"
    " [--calls N] [--rounds N] [--seed S]\n"
    "       wlan-reliability daemon-kill --daemon PROGRAM [--folder DIR] [--kills N] [--clients N] [--bound MS]"
    " [--seed S]\n"
    "       wlan-reliability bad-files [--folder DIR] [--cut N] [--flips N] [--seed S]\n";

} // namespace

int main(int argc, char** argv)
{
    // A daemon killed under a client's write must fail that write, not end the client.
    ::signal(SIGPIPE, SIG_IGN);
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const auto found = argc > 1 ? Commands().find(argv[1]) : Commands().end();
    if (found == Commands().end()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return found->second(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wlan-reliability %s: %s\n", argv[1], error.what());
        return 2;
    }
}
