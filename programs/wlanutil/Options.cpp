#include "programs/wlanutil/Options.h"

#include <CLI/CLI.hpp>

namespace wlanutil {

frontend::ParseOutcome ParseOptions(std::span<const std::string> args, Options& options)
{
    CLI::App app("The SD WLAN Utility, on the embedded simulated card unless --daemon is given.", "wlanutil");
    frontend::Prepare(app, "wlanutil");
    app.add_option("--scenario", options.scenario, "The simulated card's scenario (JSON); built-in default otherwise")
        ->type_name("FILE")
        ->check(frontend::NotEmpty());
    app.add_option("--store", options.store, "The registry store file (on a daemon: the daemon's store unless given)")
        ->type_name("FILE")
        ->check(frontend::NotEmpty());
    app.add_option("--daemon", options.daemon, "Use the driver daemon listening on SOCKET (not with --scenario)")
        ->type_name("SOCKET")
        ->check(frontend::NotEmpty());
    app.add_option("--scale", options.scale, "Draw dialogs N times larger (1 to " + std::to_string(kMaxScale) + ")")
        ->type_name("N")
        ->check(frontend::WholeNumber(1, kMaxScale));
    app.add_flag("--headless", options.headless, "Run offscreen on a virtual clock (needs no display)");
    app.add_option("--script", options.script, "Run the steps of FILE, one a line, then end")
        ->type_name("FILE")
        ->check(frontend::NotEmpty());
    app.add_flag("--engineering", options.engineering, "Also show the register and EEPROM pages");
    frontend::AddCardOptions(app, options.card);
    app.footer("Script steps: wait MS | tab N | click ID | click ok | choose ID INDEX | type ID TEXT |\n"
               "  file PATH | file cancel | card remove | card insert | dump | shot FILE   ('#' starts a comment)");
    frontend::ParseOutcome outcome = frontend::Parse(app, args, kExitUsage);
    if (outcome.run && !options.daemon.empty() && !options.scenario.empty()) {
        outcome.run = false;
        outcome.exitCode = kExitUsage;
        outcome.error = "--scenario describes the card hosted here; a daemon serves its own "
                        "(give the scenario to wlan-driverd)";
    } else if (outcome.run && !options.daemon.empty() && (options.card.cardGiven || !options.card.record.empty())) {
        outcome.run = false;
        outcome.exitCode = kExitUsage;
        outcome.error = "--card and --record choose the card hosted here; a daemon serves its own "
                        "(give them to wlan-driverd)";
    }
    return outcome;
}

} // namespace wlanutil
