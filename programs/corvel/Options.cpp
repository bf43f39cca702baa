#include "programs/corvel/Options.h"

#include <CLI/CLI.hpp>

namespace corvel {

namespace {

constexpr const char* kDescription =
    R"(The SDIO WLAN card's desktop installer. Start it in the folder that holds the packages
(CVWLAN_11B.ini, CVWLAN_11B.CAB, CVWLAN_UI.ini, CVWLAN_UI.CAB); a button per package copies the
package to C:\CorvelTmp and starts the application manager CeAppMgr on the copy.)";

constexpr const char* kFooter = R"(Script steps (--script FILE), one a line:
  click OBJECT   a user's click on an object (BitBtn1, BitBtn2, BitBtn3)
  wait MS        advance the virtual clock
  close          close the window as its close box does
  dump           print the form's objects and the message boxes shown since the last dump as one JSON line
  shot FILE      write a PNG of the form
"#" begins a comment. A bad line stops the run before any step.

Environment:
  WLAN_CEAPPMGR     the application manager program to start (else CeAppMgr on PATH)
  WLAN_DESKTOP_DRIVE  the folder for drive C: when --drive is not given (else $XDG_DATA_HOME/sdwlan/drive_c))";

std::string CheckCombination(const Options& options)
{
    if (!options.script.empty() && !options.headless)
        return "--script runs only with --headless";
    if (options.headless && options.script.empty())
        return "--headless needs --script FILE";
    return {};
}

} // namespace

frontend::ParseOutcome ParseOptions(std::span<const std::string> args, Options& options)
{
    CLI::App app(kDescription, "corvel");
    frontend::Prepare(app, "corvel");
    app.add_option("--drive", options.drive,
                   "The folder that stands for drive C:; folders outside it are seen as drive Z:")
        ->type_name("DIR")
        ->check(frontend::NotEmpty());
    app.add_flag("--headless", options.headless, "Run offscreen on a virtual clock; needs --script");
    app.add_option("--script", options.script, "Run the steps of FILE (see below)")
        ->type_name("FILE")
        ->check(frontend::NotEmpty());
    app.footer(kFooter);
    frontend::ParseOutcome outcome = frontend::Parse(app, args, kExitUsage);
    if (outcome.run) {
        if (std::string problem = CheckCombination(options); !problem.empty()) {
            outcome.run = false;
            outcome.exitCode = kExitUsage;
            outcome.error = std::move(problem);
        }
    }
    return outcome;
}

} // namespace corvel
