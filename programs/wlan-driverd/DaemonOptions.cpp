#include "programs/wlan-driverd/DaemonOptions.h"

#include <chrono>

namespace driverd {

namespace {

constexpr unsigned long kMaxClients = 65536;
// A time-out beyond a day is a mistake, not a plan.
constexpr unsigned long kMaxMilliseconds = 24UL * 60 * 60 * 1000;

// A limit in milliseconds, read as a number and handed on as a duration.
void AddMilliseconds(CLI::App& app, const std::string& name, std::chrono::milliseconds& limit, const std::string& what)
{
    app.add_option_function<unsigned long>(
           name, [&limit](unsigned long ms) { limit = std::chrono::milliseconds(ms); }, what)
        ->type_name("MS")->check(programs::WholeNumber(1, kMaxMilliseconds));
}

} // namespace

programs::ParseOutcome ParseDaemonOptions(std::span<const std::string> args, DaemonOptions& options)
{
    CLI::App app("The card's driver, served to the utility and wlanctl on a Unix socket.", "wlan-driverd");
    programs::Prepare(app, "wlan-driverd");
    app.add_option("--socket", options.socketPath, "The socket to listen on")->type_name("PATH");
    app.add_option("--scenario", options.scenarioPath, "The simulated card's scenario (JSON)")->type_name("FILE");
    app.add_option("--store", options.storePath, "The registry store the card reads its settings from")
        ->type_name("FILE");
    app.add_option("--ready-fd", options.readyFd, "Write \"ready\" to descriptor N once clients are accepted")
        ->type_name("N")->check(programs::WholeNumber(0, 65535));
    app.add_option("--hold-oid", options.heldOids, "Never complete requests for OID (hexadecimal; for tests)")
        ->type_name("OID")->transform(programs::WholeNumber(0, 0xFFFFFFFFUL, 16))->allow_extra_args(false)->take_all();
    app.add_option("--max-clients", options.limits.maxClients, "Refuse connections beyond N")
        ->type_name("N")->check(programs::WholeNumber(1, kMaxClients));
    AddMilliseconds(app, "--idle-timeout", options.limits.idleTimeout, "Close a connection idle for MS");
    AddMilliseconds(app, "--read-timeout", options.limits.readTimeout, "Drop a frame not whole within MS");
    programs::AddCardOptions(app, options.card);
    AddMilliseconds(app, "--log-interval", options.limits.logInterval, "Count a repeated log line for MS");
    app.footer("Without --socket the socket is $XDG_RUNTIME_DIR/sdwlan/driverd.sock.");
    return programs::Parse(app, args, kExitBadInput);
}

} // namespace driverd
