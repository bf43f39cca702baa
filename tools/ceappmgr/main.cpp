// CeAppMgr: the application manager stand-in that the installer starts on a package's INI file.
#include "frontend/commandline/CommandLine.h"
#include "tools/ceappmgr/Manager.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

namespace {

constexpr int kExitUsage = 2;

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> commandLine(argv + std::min(argc, 1), argv + argc);
    std::vector<std::string> args;
    CLI::App app("Reads the package's INI file and the CAB files it names and reports what would be installed on\n"
                 "the handheld.",
                 "CeAppMgr");
    frontend::Prepare(app, "CeAppMgr");
    // The desktop splits the manager's own path at its blanks: the pieces come first, the INI file last.
    app.add_option("package", args, "The manager's path, maybe in pieces, then the package's INI file")
        ->type_name("[MANAGER-PATH...] PACKAGE.ini")
        ->required();
    app.positionals_at_end();
    app.footer("Requests are logged to $WLAN_CEAPPMGR_LOG, else $XDG_STATE_HOME/sdwlan/ceappmgr.log.");
    const frontend::ParseOutcome parsed = frontend::Parse(app, commandLine, kExitUsage);
    if (!parsed.run)
        return frontend::EndRun(parsed, "CeAppMgr", std::cout, std::cerr);

    const ceappmgr::Outcome outcome = ceappmgr::ProcessRequest(args);
    (outcome.status == 0 ? std::cout : std::cerr) << (outcome.status == 0 ? "" : "CeAppMgr: ") << outcome.report;
    const std::filesystem::path log = ceappmgr::LogFilePath();
    if (!ceappmgr::AppendToLog(log, args, outcome))
        std::cerr << "CeAppMgr: cannot write the log " << log << "\n";
    return outcome.status;
}
